#pragma once

#include <optional>
#include <string>

#include "core/file_system.hpp"

namespace bnx {

// A whole-file write planned by a command: the new bytes, and the old ones to put back.
struct FileUpdate {
  std::string path;
  std::string bytes;
  std::optional<std::string> before;  // none when the file did not exist
};

// Writes `first`, then `second`, each whole and atomically. When the second write fails, `first` gets
// its old bytes back before the failure goes on, so that a full disk or a file that may not be written
// leaves both files as they were. A first file that did not exist before, or that cannot be put back,
// stays written: the order of the two writes is chosen so that this harms nothing.
void WriteInOrder(FileSystem& fs, const FileUpdate& first, const FileUpdate& second);

}  // namespace bnx
