#pragma once

#include <string>
#include <vector>

#include "core/file_system.hpp"

namespace bnx {

// The files of the journal's folder named as entries ("<key>.txt", "<key>.earlier") that are not entries
// the journal wrote under their item's key: text that does not read as one (a path outside the game
// folder, a trash name its uninstall does not make, any other fault), or an entry under another key.
// Recovery and the commands leave them alone; the package check names them. By their names in the
// folder, in its order.
std::vector<std::string> ForeignEntries(FileSystem& fs, const std::string& gameFolder);

}  // namespace bnx
