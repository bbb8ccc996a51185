/*
 * Passes whole files between the file system and the line functions, reading them as lines or as
 * rebuilt text and writing them back.
 */
#include "core/text_file.hpp"

#include "core/text_lines.hpp"

namespace bnx {

std::vector<std::string> ReadLines(FileSystem& fs, const std::string& path) { return SplitLines(fs.ReadFile(path)); }

std::string ReadText(FileSystem& fs, const std::string& path) { return RebuildText(fs.ReadFile(path)); }

void WriteWhole(FileSystem& fs, const std::string& path, std::string&& text) {
  text.append(kCrLf);
  fs.WriteFile(path, text);
}

}  // namespace bnx
