#pragma once

#include <optional>
#include <string>

#include "core/file_system.hpp"

namespace bnx {

// The refusal of a game folder whose table, ledger or lock file lies outside it once links are followed
// (a link planted by another user of a shared folder, or unpacked from an archive): writing it would
// change a file elsewhere, such as a shell's start-up file. None when all three lie inside; a link inside
// the game folder is fine.
std::optional<std::string> SharedFileOutside(FileSystem& fs, const std::string& gameFolder);

}  // namespace bnx
