#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"

namespace bnx {

// A whole-file write planned by a command: the new bytes as pieces written one after another, and the
// old bytes to put back. The views must stay valid until the write is done.
struct FileUpdate {
  std::string path;
  std::vector<std::string_view> pieces;
  std::optional<std::string_view> before;  // none when the file did not exist
};

// Writes `first`, then `second`, each whole and atomically. Both are prepared before either is put in
// place, so a write that cannot be finished (a full disk) changes neither file. When putting the second
// in place fails, `first` gets its old bytes back before the failure goes on, so that a file that may not
// be written leaves both files as they were. A first file that did not exist before, or that cannot be
// put back, stays written: the order of the two writes is chosen so that this harms nothing.
void WriteInOrder(FileSystem& fs, const FileUpdate& first, const FileUpdate& second);

}  // namespace bnx
