#pragma once

namespace bnx {

// Standard error goes to a terminal (a console on Windows), not to a file or a pipe: what only a person
// watching should see, a progress line, goes there.
bool StandardErrorIsTerminal();

}  // namespace bnx
