#pragma once

#include <chrono>
#include <string>

#include "core/commands/folder_snapshot.hpp"
#include "core/file_system.hpp"

// --list: what a game folder holds, changing nothing.
namespace bnx {

// Every item the ledger records, in its order, to `sink`: its name and entry lines (the ledger's lines),
// where the entry stands in the table (section and id) or that it is missing there, and whether this
// installer's journal knows it, with the folders it made and the files it created and replaced; items of
// older installers as such. Then the journal's entries that no record matches: an interrupted command
// (told, not recovered) or an item another installer uninstalled. Nothing is written; the folder's lock
// is held for the read alone. kBusy when another installer keeps it past `patience`.
FolderReport ListItems(FileSystem& fs, const std::string& gameFolder, std::chrono::milliseconds patience,
                       const FindingSink& sink);

}  // namespace bnx
