#pragma once

#include <string>

namespace bnx {

// The program's version, as the build sets it (the project's version in the top CMakeLists.txt).
std::string ProgramVersion();

}  // namespace bnx
