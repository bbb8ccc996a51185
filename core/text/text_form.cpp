#include "core/text/text_form.hpp"

#include <algorithm>

namespace bnx {

// ASCII text in UTF-16 has a zero byte in every other place: among its first bytes, one at each place.
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const std::string_view head = bytes.substr(0, 64);
  if (head.size() < 8) return false;
  std::size_t evenZeros = 0, oddZeros = 0;
  for (std::size_t i = 0; i < head.size(); ++i) (i % 2 == 0 ? evenZeros : oddZeros) += head[i] == '\0';
  const std::size_t half = head.size() / 2;
  return std::max(evenZeros, oddZeros) * 4 >= half * 3 && std::min(evenZeros, oddZeros) * 4 <= half;
}

std::string Utf16Words() {
  return "is saved as UTF-16 (Unicode) text, which the game's tools cannot read: save it as ANSI (8-bit) "
         "text";
}

bool HasBareLf(std::string_view bytes) {
  if (bytes.empty()) return false;
  if (bytes[0] == '\n') return true;
  // Counted without a branch per byte, block by block, so that the compiler can test many bytes at once
  // and a big table of CR LF lines costs one quick pass.
  const char* data = bytes.data();
  constexpr std::size_t kBlock = 4096;
  for (std::size_t start = 1; start < bytes.size(); start += kBlock) {
    const std::size_t end = std::min(bytes.size(), start + kBlock);
    std::size_t bare = 0;
    for (std::size_t i = start; i < end; ++i) {
      bare += static_cast<std::size_t>((data[i] == '\n') & (data[i - 1] != '\r'));
    }
    if (bare != 0) return true;
  }
  return false;
}

std::optional<std::string> EncodingFault(std::string_view bytes) {
  if (LooksLikeUtf16(bytes)) return Utf16Words();
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    return "begins with a UTF-8 byte-order mark (the bytes EF BB BF that some editors put before the text), "
           "which the game's tools take for part of its first line: save it without the mark (as ANSI, or "
           "UTF-8 without BOM)";
  }
  return std::nullopt;
}

std::string BareLfWords() {
  return "has lines that end in a bare LF, as Linux editors save them, where the game's tools expect CR LF: "
         "save it with Windows (CR LF) line ends";
}

}  // namespace bnx
