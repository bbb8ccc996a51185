#pragma once

#include <optional>
#include <string>
#include <string_view>

// How large a picture the windows show, and the size a picture file says it has, read from its header
// before anything is decoded, so that a huge picture is refused at once.
namespace bnx::pictures {

// The widest and the tallest picture shown, in pixels.
inline constexpr long long kLargestSide = 8000;

struct PixelSize {
  long long width = 0, height = 0;
};

// The size in the header of a PNG, a bitmap, a GIF or a JPEG file; nothing for other bytes, or a header
// cut short.
std::optional<PixelSize> HeaderSize(std::string_view bytes);

bool TooLarge(PixelSize size);

// The reason a picture too large is not shown, naming the limit.
std::string TooLargeReason(PixelSize size);

}  // namespace bnx::pictures
