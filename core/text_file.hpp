#pragma once

#include <string>
#include <vector>

#include "core/file_system.hpp"

namespace bnx {

// A text file's lines (see SplitLines).
std::vector<std::string> ReadLines(FileSystem& fs, const std::string& path);

// A text file as its readers rebuild it: every line followed by CR LF.
std::string ReadText(FileSystem& fs, const std::string& path);

// A whole-file write: the text followed by one more CR LF, replacing the file atomically. The text is
// not needed afterwards: the CR LF goes onto it, so a big text is not copied.
void WriteWhole(FileSystem& fs, const std::string& path, std::string&& text);

}  // namespace bnx
