/*
 * Feeds hand-built picture headers to HeaderSize and checks the width and height it reads, or that
 * it gives none. The small builders write numbers in each format's byte order and join them into
 * just enough of a PNG, bitmap or JPEG file to hold a size. The last test checks the size limit
 * and the text that explains it.
 */
#include "ui/picture_size.hpp"

#include <gtest/gtest.h>

#include <string>

namespace bnx::pictures {
namespace {

// Writes the highest byte first, as PNG does: 16000 is 0x3E80 and becomes 00 00 3E 80.
std::string Big32(long long v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
// Writes the lowest byte first, as GIF and bitmap files do: 8001 is 0x1F41 and becomes 41 1F.
std::string Little16(long long v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
// The low half goes first. A negative number keeps its two's complement bits, which lets Bitmap
// write a height of -8001.
std::string Little32(long long v) { return Little16(v) + Little16(v >> 16); }

// The width starts at byte 16 and the height at byte 20, so a cut to 20 bytes leaves the width
// whole and no height. Literals that hold zero bytes are given their length, or the string would
// end at the first zero.
std::string Png(long long w, long long h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Big32(13) + "IHDR" + Big32(w) + Big32(h) +
         std::string("\x08\x02\0\0\0", 5);
}
std::string Bitmap(long long w, long long h) {
  return "BM" + std::string(12, '\0') + Little32(40) + Little32(w) + Little32(h) + Little16(1) +
         Little16(24) + std::string(24, '\0');
}
// A frame header stores the height before the width, the reverse of the parameters here. The
// marker is a parameter because several markers start a frame, while '\xc4' starts a table.
std::string Jpeg(const std::string& segmentsBeforeFrame, char frameMarker, int w, int h) {
  std::string frame = std::string("\xff") + frameMarker + std::string("\x00\x11\x08", 3);
  frame += {static_cast<char>(h >> 8), static_cast<char>(h), static_cast<char>(w >> 8), static_cast<char>(w)};
  return std::string("\xff\xd8", 2) + segmentsBeforeFrame + frame + std::string("\x03\x01\x22\x00", 4);
}
const std::string kApp0 = std::string("\xff\xe0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
const std::string kQuantTable = std::string("\xff\xdb\x00\x04\x00\x01", 6);

TEST(PictureSize, HeadersOfTheCommonFormatsGiveTheirSize) {
  const struct {
    const char* what;
    std::string bytes;
    long long width, height;
  } cases[] = {
      {"png", Png(16000, 9), 16000, 9},
      {"gif", "GIF89a" + Little16(8001) + Little16(2) + std::string(3, '\0'), 8001, 2},
      {"gif of 1987", "GIF87a" + Little16(3) + Little16(9000), 3, 9000},
      {"bitmap", Bitmap(6000, 7000), 6000, 7000},
      {"bitmap stored top row first", Bitmap(20, -8001), 20, 8001},
      {"bitmap with the oldest header",
       "BM" + std::string(12, '\0') + Little32(12) + Little16(640) + Little16(480) + std::string(4, '\0'),
       640, 480},
      {"baseline jpeg", Jpeg(kApp0 + kQuantTable, '\xc0', 6000, 4000), 6000, 4000},
      {"progressive jpeg", Jpeg(kApp0, '\xc2', 300, 16000), 300, 16000},
      {"jpeg with fill bytes between segments", Jpeg(kApp0 + "\xff", '\xc1', 8000, 8000), 8000, 8000},
  };
  for (const auto& c : cases) {
    const auto size = HeaderSize(c.bytes);
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(size.has_value()) << c.what;
    EXPECT_EQ(size->width, c.width) << c.what;
    EXPECT_EQ(size->height, c.height) << c.what;
  }
}

TEST(PictureSize, OtherBytesAndHeadersCutShortGiveNoSize) {
  // The cut JPEG keeps 2 bytes of start marker, the 18 of kApp0 and 6 of the frame header, which
  // ends it inside the height.
  const std::string cases[] = {
      "",
      "not a picture at all",
      Png(1, 1).substr(0, 20),
      "GIF89a\x01",
      Bitmap(5, 5).substr(0, 20),
      std::string("\xff\xd8", 2) + kApp0,                                 // no frame header
      std::string("\xff\xd8\xff\xda\x00\x08", 6) + std::string(8, '\0'),  // image data first
      Jpeg(kApp0, '\xc0', 10, 10).substr(0, 2 + kApp0.size() + 6),        // frame header cut
      Jpeg(std::string("\xff\xc4\x00\x04\x00\x00", 6), '\xc4', 10, 10),   // a table, never a frame
  };
  // The length stands in the message because the bytes themselves are not printable.
  for (const auto& bytes : cases) EXPECT_FALSE(HeaderSize(bytes).has_value()) << bytes.size() << " bytes";
}

TEST(PictureSize, TheLimitIsEightThousandOnEachSideAndItsReasonNamesIt) {
  // The limit itself is still allowed; one pixel more on either side alone is too large.
  EXPECT_FALSE(TooLarge({8000, 8000}));
  EXPECT_TRUE(TooLarge({8001, 1}));
  EXPECT_TRUE(TooLarge({1, 8001}));
  EXPECT_EQ(TooLargeReason({16000, 12}),
            "it is 16000 x 12 pixels; pictures up to 8000 x 8000 pixels are shown");
}

}  // namespace
}  // namespace bnx::pictures
