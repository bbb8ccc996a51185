#include "core/file_update.hpp"

#include "core/errors.hpp"

namespace bnx {

void WriteInOrder(FileSystem& fs, const FileUpdate& first, const FileUpdate& second) {
  fs.WriteFile(first.path, first.bytes);
  try {
    fs.WriteFile(second.path, second.bytes);
  } catch (const RuntimeError&) {
    if (first.before) {
      try {
        fs.WriteFile(first.path, *first.before);
      } catch (const RuntimeError&) {
        // The player is told of the first failure, which is the cause.
      }
    }
    throw;
  }
}

}  // namespace bnx
