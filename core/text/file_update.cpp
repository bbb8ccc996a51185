#include "core/text/file_update.hpp"

#include "core/errors.hpp"

namespace bnx {

void WriteInOrder(FileSystem& fs, const FileUpdate& first, const FileUpdate& second) {
  const auto firstWrite = fs.PrepareWrite(first.path, first.pieces);
  const auto secondWrite = fs.PrepareWrite(second.path, second.pieces);
  firstWrite->Commit();
  try {
    secondWrite->Commit();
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
