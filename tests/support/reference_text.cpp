/*
 * Splits text into lines one character at a time, joins lines again, and reads and writes them
 * through the given FileSystem. CleanText chains the others: ReadLines, a filter, JoinWithCrLf,
 * then WriteWhole.
 */
#include "reference_text.hpp"

namespace bnx::reference {

Lines SplitLines(std::string_view bytes) {
  Lines lines;
  std::string line;
  bool open = false;  // bytes of a line have been read that no break has ended yet
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      // Skips the LF of a CR LF, so "a\r\n\nb" gives "a" and "\nb".
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += bytes[i];
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

std::string JoinWithCrLf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

Lines SplitAtCrLf(std::string_view text) {
  Lines pieces{""};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "\r\n") {
      pieces.emplace_back();
      ++i;
    } else {
      pieces.back() += text[i];
    }
  }
  return pieces;
}

Lines ReadLines(FileSystem& fs, const std::string& path) { return SplitLines(fs.ReadFile(path)); }

void WriteWhole(FileSystem& fs, const std::string& path, const std::string& text) {
  fs.WriteFile(path, text + "\r\n");
}

void CleanText(FileSystem& fs, const std::string& path) {
  Lines kept;
  for (const std::string& line : ReadLines(fs, path)) {
    if (!line.empty()) kept.push_back(line);
  }
  // "a\r\n\r\nb" becomes "a\r\nb\r\n\r\n"; a second run drops the empty last line and writes the
  // same bytes again.
  WriteWhole(fs, path, JoinWithCrLf(kept));
}

}  // namespace bnx::reference
