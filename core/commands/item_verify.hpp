#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/commands/folder_snapshot.hpp"
#include "core/file_system.hpp"

// --verify: whether what an item installed is still whole, changing nothing.
namespace bnx {

// For the item `name`, or with none for every item the journal knows, to `sink`: its ledger record and its
// table entry present, each file it wrote compared with the digest the journal recorded (unchanged, changed
// since the install, missing), and each backup of a file it replaced compared with its name's digest;
// each finding says what an uninstall would then do. An item of an older installer has only its record
// and its entry to check; an interrupted command is told, not recovered. Nothing is repaired or written;
// the folder's lock is held while the files are read, and the findings told after. kNotWhole when anything is
// changed or missing, kNotInstalled when `name` has neither record nor entry, kBusy when another installer
// keeps the lock past `patience`.
FolderReport VerifyItems(FileSystem& fs, const std::string& gameFolder,
                         const std::optional<std::string>& name, std::chrono::milliseconds patience,
                         const FindingSink& sink);

}  // namespace bnx
