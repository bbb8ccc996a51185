#pragma once

#include <string>
#include <vector>

namespace bnx::win32 {

// The program started with arguments: the command line, without a window; what it prints goes to the
// redirected standard handles or the console the program was started from. Returns the exit code.
int RunCommandLineMain(const std::vector<std::string>& arguments);

}  // namespace bnx::win32
