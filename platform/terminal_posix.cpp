/*
 * Standard error counts as a terminal when isatty answers exactly 1.
 */
#include <unistd.h>

#include "platform/terminal.hpp"

namespace bnx {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace bnx
