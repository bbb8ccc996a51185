#pragma once

#include "platform/program_start_win32.hpp"

namespace bnx::win32 {

// The program started with arguments: the command line, without a window; what it prints goes to the
// redirected standard handles or the console the program was started from. A path among the arguments,
// or the program's own folder, that the code page cannot hold is refused before anything else (see
// FindUnheldPath). Returns the exit code.
int RunCommandLineMain(const ProgramStart& start);

}  // namespace bnx::win32
