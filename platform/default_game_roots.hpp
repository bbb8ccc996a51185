#pragma once

#include <string>
#include <vector>

namespace bnx {

// The folders where the game installs itself, each ending with its separator, in the order the
// first-run detection tries them, without repeats.
std::vector<std::string> DefaultGameRoots();

}  // namespace bnx
