#pragma once

namespace bnx {

// Standard error goes to a terminal (a console on Windows), not to a file or a pipe: what only a person
// watching should see, a progress line, goes there. POSIX; the Windows program, built for the GUI
// subsystem, asks its console streams (ui/win32/console_streams.hpp).
bool StandardErrorIsTerminal();

}  // namespace bnx
