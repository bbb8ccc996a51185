#pragma once

#include <string>

#include "core/file_system.hpp"

namespace bnx {

// A text file as its readers rebuild it: every line followed by CR LF.
std::string ReadText(FileSystem& fs, const std::string& path);

}  // namespace bnx
