#pragma once

namespace bnx::qt {

// The program started with arguments: the command line, without the window and without a display
// (no connection to one is made). Returns the exit code.
int RunCommandLineMain(int argc, char** argv);

}  // namespace bnx::qt
