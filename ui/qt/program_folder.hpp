#pragma once

#include <string>

namespace bnx::qt {

// The folder of the file that `link` leads to, links resolved, as the file system's bytes (no "/" at
// the end). The kernel's link to the running program is the default; where a link cannot be read,
// Qt's answer for the running program stands in.
std::string ProgramFolder(const char* link = "/proc/self/exe");

}  // namespace bnx::qt
