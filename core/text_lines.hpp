#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game's text files are 8-bit bytes in the system code page; nothing here decodes them.
namespace bnx {

inline constexpr std::string_view kCrLf = "\r\n";

// Lines of a text file: a line ends at CR LF or at a lone CR; a lone LF is an ordinary character;
// a last line without a break counts. Empty bytes give no lines.
std::vector<std::string> SplitLines(std::string_view bytes);
// The same lines as views into `bytes`, valid while the bytes are: a big file's lines without a copy
// of each one.
std::vector<std::string_view> SplitLineViews(std::string_view bytes);

// Calls `visit` with each line of `bytes` in order (as SplitLines reads them), as a view, until it
// returns false. Returns false when a visit stopped the walk.
template <class Visit>
bool ForEachLine(std::string_view bytes, Visit&& visit) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t cr = bytes.find('\r', start);
    if (cr == std::string_view::npos) return visit(bytes.substr(start));
    if (!visit(bytes.substr(start, cr - start))) return false;
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return true;
}

// The text a reader rebuilds from a file: every line followed by CR LF, the last one included.
std::string RebuildText(std::string_view bytes);

// Every line followed by CR LF; the lines are texts or views.
template <class Line = std::string>
std::string JoinWithCrLf(const std::vector<Line>& lines);
extern template std::string JoinWithCrLf(const std::vector<std::string>&);
extern template std::string JoinWithCrLf(const std::vector<std::string_view>&);

// Splits at every occurrence of a non-empty separator, left to right, as the game's tools do:
// an empty text gives no pieces; a text ending in the separator gives an empty last piece.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separator);

// Replaces every occurrence of `from` (non-empty), left to right, without rescanning the replacement.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace bnx
