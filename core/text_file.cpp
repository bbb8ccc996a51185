#include "core/text_file.hpp"

#include "core/text_lines.hpp"

namespace bnx {

std::vector<std::string> ReadLines(FileSystem& fs, const std::string& path) { return SplitLines(fs.ReadFile(path)); }

std::string ReadText(FileSystem& fs, const std::string& path) { return RebuildText(fs.ReadFile(path)); }

void WriteWhole(FileSystem& fs, const std::string& path, std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + kCrLf.size());
  bytes.append(text).append(kCrLf);
  fs.WriteFile(path, bytes);
}

void WriteWhole(FileSystem& fs, const std::string& path, std::string&& text) {
  text.append(kCrLf);
  fs.WriteFile(path, text);
}

}  // namespace bnx
