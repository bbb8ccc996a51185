/*
 * Turns text bytes into the line form and the pieces that callers work on. RebuildText writes out
 * each line ForEachLine yields, and IsRebuiltForm tells whether that would change nothing;
 * splitting and replacing share one search loop that steps past each match.
 */
#include "core/text/text_lines.hpp"

namespace bnx {

std::string RebuildText(std::string_view bytes) {
  std::string text;
  // Two spare bytes cover a last line without a break: "a" becomes three bytes. Each lone CR grows
  // the text by one more.
  text.reserve(bytes.size() + 2);
  ForEachLine(bytes, [&](std::string_view line) {
    text.append(line).append(kCrLf);
    return true;
  });
  return text;
}

bool IsRebuiltForm(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (!bytes.ends_with(kCrLf)) return false;
  // Counted without a branch per byte, so that the compiler can test many bytes at once.
  const char* data = bytes.data();
  // The last byte is known to be LF here, so stopping before it keeps data[i + 1] in range.
  const std::size_t last = bytes.size() - 1;
  std::size_t loneCrs = 0;
  for (std::size_t i = 0; i < last; ++i) {
    loneCrs += static_cast<std::size_t>((data[i] == '\r') & (data[i + 1] != '\n'));
  }
  return loneCrs == 0;
}

std::vector<std::string> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(from, start);
    if (at == std::string_view::npos) break;
    out.append(text.substr(start, at - start)).append(to);
    // Steps past the match by its length; an empty `from` would leave `start` where it was.
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace bnx
