#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"
#include "platform/owned_handle_posix.hpp"

// Files read by mapping them into memory, on POSIX systems. A command reads the game's table and ledger
// this way: their bytes are the disk cache's own pages, neither copied nor held in memory of the
// program's own, which on a big table is most of a command's time.
namespace bnx {

// A view of the whole open ordinary file `file`, whose status is `st`, which takes the descriptor over;
// none, the descriptor left to the caller, when the file cannot be mapped (an empty file, a file system
// without mappings) and is to be read instead. `native` is its path on the system, `path` the one that
// names it in messages.
std::unique_ptr<FileView> MapWholeFile(Descriptor& file, const struct stat& st, const std::string& native,
                                       const std::string& path);

// The two statuses are of the same file with the same size and time of its last change: every write to
// a file, a cut included, changes its modification time. The change time is left out: a file that our
// own write has just replaced (unlinked) has a new one, but not new bytes.
bool SameContent(const struct stat& a, const struct stat& b);

// The file at the native path is the one whose status was `before`, with the same size and time of
// its last change: neither written nor replaced since.
bool SameFileAt(const std::string& native, const struct stat& before);

// Raises RuntimeError naming the file when one of the `pieces` lies in a view still alive whose file
// has been written since it was mapped: what was read from it may mix two versions of it, and nothing
// made of it may be written. A file cut short under a view reads as zero bytes there rather than
// ending the program.
void CheckMappedFilesUnchanged(const std::vector<std::string_view>& pieces);

}  // namespace bnx
