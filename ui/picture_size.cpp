/*
 * Reads a picture's width and height from its first bytes, without decoding it. HeaderSize
 * recognises the format by its signature and checks the length before it reads a field; for a
 * JPEG, JpegSize has to search, as the size has no fixed place. TooLarge and TooLargeReason then
 * apply the limit to the result.
 */
#include "ui/picture_size.hpp"

#include <cstdint>
#include <cstdlib>

namespace bnx::pictures {
namespace {

// The cast matters where char is signed: 0xFF would otherwise become 0xFFFFFFFF. There is no
// bounds check here, so callers compare the length first.
std::uint32_t Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
// The bytes 01 2C give 1 * 256 + 44 = 300; Little16 reads the same number from 2C 01.
std::uint32_t Big16(std::string_view b, std::size_t at) { return Byte(b, at) << 8 | Byte(b, at + 1); }
std::uint32_t Big32(std::string_view b, std::size_t at) { return Big16(b, at) << 16 | Big16(b, at + 2); }
std::uint32_t Little16(std::string_view b, std::size_t at) { return Byte(b, at + 1) << 8 | Byte(b, at); }
std::uint32_t Little32(std::string_view b, std::size_t at) {
  return Little16(b, at + 2) << 16 | Little16(b, at);
}

// The first frame header (SOF0 to SOF15, less DHT, JPG and DAC), found by walking the segments.
std::optional<PixelSize> JpegSize(std::string_view b) {
  // Starts behind the two-byte start marker that HeaderSize has checked.
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (Byte(b, at) != 0xFF) return std::nullopt;
    const std::uint32_t marker = Byte(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const std::uint32_t length = Big16(b, at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      // The height is stored before the width, at 5 and 7 bytes from the marker.
      return PixelSize{Big16(b, at + 7), Big16(b, at + 5)};
    }
    if (marker == 0xDA || length < 2) return std::nullopt;  // image data before any frame header
    // The length counts its own two bytes but not the marker's two: a length of 16 moves on by 18.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PixelSize> HeaderSize(std::string_view b) {
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) &&
      b.substr(12, 4) == "IHDR") {
    return PixelSize{Big32(b, 16), Big32(b, 20)};
  }
  if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    return PixelSize{Little16(b, 6), Little16(b, 8)};
  }
  if (b.size() >= 26 && b.substr(0, 2) == "BM") {
    if (Little32(b, 14) == 12) return PixelSize{Little16(b, 18), Little16(b, 20)};  // the oldest header
    // The height is negative for a bitmap stored top row first.
    const auto height = static_cast<std::int32_t>(Little32(b, 22));
    // The height is widened to 64 bits before its sign is dropped, so even -2147483648 has a
    // positive counterpart.
    return PixelSize{static_cast<std::int32_t>(Little32(b, 18)), std::llabs(height)};
  }
  if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) return JpegSize(b);
  return std::nullopt;
}

// A side of exactly 8000 still passes; 8001 on either side is too large.
bool TooLarge(PixelSize size) { return size.width > kLargestSide || size.height > kLargestSide; }

std::string TooLargeReason(PixelSize size) {
  const std::string largest = std::to_string(kLargestSide);
  return "it is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
         " pixels; pictures up to " + largest + " x " + largest + " pixels are shown";
}

}  // namespace bnx::pictures
