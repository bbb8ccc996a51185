/*
 * Puts a check of place in front of the calls defined here and hands them to the wrapped file
 * system only once it has passed. Most go through Refuse, which throws before inner_ is asked to
 * change anything. Calls with two paths check both ends first, so a bad destination is found
 * before the source is touched. Deletion and the clearing of temporaries follow rules of their
 * own.
 */
#include "core/journal/confined_file_system.hpp"

#include "core/errors.hpp"

namespace bnx {

std::string OutsideGameFolderText(const std::string& shown) {
  return "A link in the game folder leads this path out of it, so the installer did not change it:\r\n" +
         shown + "\r\nRemove the link from the game folder, then try again.";
}

void ConfinedFileSystem::Refuse(const std::string& path) {
  if (!inner_.LiesInside(path, folder_)) throw RuntimeError(OutsideGameFolderText(inner_.DisplayPath(path)));
}

// One bad name refuses the whole batch: for a and b, the folder, folder\a and folder\b are checked
// in turn, and the callers start copying only after all have passed. With no names, the folder
// alone is still checked.
void ConfinedFileSystem::RefuseEach(const std::string& folder, const std::vector<std::string>& names) {
  Refuse(folder);
  for (const std::string& name : names) Refuse(folder + "\\" + name);
}

void ConfinedFileSystem::CreateFolder(const std::string& path) {
  Refuse(path);
  inner_.CreateFolder(path);
}

// The source is checked too, since a link there would bring a file from elsewhere into the game
// folder.
void ConfinedFileSystem::CopyFile(const std::string& from, const std::string& to) {
  Refuse(from);
  Refuse(to);
  inner_.CopyFile(from, to);
}

void ConfinedFileSystem::CopyFiles(const std::string& from, const std::vector<std::string>& names,
                                   const std::string& to) {
  RefuseEach(from, names);
  RefuseEach(to, names);
  inner_.CopyFiles(from, names, to);
}

Digest ConfinedFileSystem::CopyFileWithDigest(const std::string& from, const std::string& to) {
  Refuse(from);
  Refuse(to);
  return inner_.CopyFileWithDigest(from, to);
}

std::vector<Digest> ConfinedFileSystem::CopyFilesWithDigests(const std::string& from,
                                                             const std::vector<std::string>& names,
                                                             const std::string& to) {
  RefuseEach(from, names);
  RefuseEach(to, names);
  return inner_.CopyFilesWithDigests(from, names, to);
}

Digest ConfinedFileSystem::CopyFileDurably(const std::string& from, const std::string& to) {
  Refuse(from);
  Refuse(to);
  return inner_.CopyFileDurably(from, to);
}

// Refuse would not do here: it follows the last link as well, so a link that stands in the game
// folder but points out of it could not be deleted through this class.
void ConfinedFileSystem::DeleteFile(const std::string& path) {
  // Where the entry itself lies: a deletion takes away a link, or its file layer checks what it reaches.
  if (!inner_.EntryLiesInside(path, folder_))
    throw RuntimeError(OutsideGameFolderText(inner_.DisplayPath(path)));
  inner_.DeleteFile(path);
}

bool ConfinedFileSystem::RemoveFolder(const std::string& path) {
  Refuse(path);
  return inner_.RemoveFolder(path);
}

void ConfinedFileSystem::MoveFile(const std::string& from, const std::string& to) {
  Refuse(from);
  Refuse(to);
  inner_.MoveFile(from, to);
}

void ConfinedFileSystem::MoveFolder(const std::string& from, const std::string& to) {
  Refuse(from);
  Refuse(to);
  inner_.MoveFolder(from, to);
}

void ConfinedFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  Refuse(path);
  inner_.WriteFile(path, bytes);
}

std::unique_ptr<PreparedWrite> ConfinedFileSystem::PrepareWrite(const std::string& path,
                                                                std::vector<std::string_view> pieces) {
  Refuse(path);
  return inner_.PrepareWrite(path, std::move(pieces));
}

void ConfinedFileSystem::ProbeWrite(const std::string& path) {
  Refuse(path);
  inner_.ProbeWrite(path);
}

// A folder outside is skipped without an error, so leftover temporaries there do not stop the
// caller's work.
void ConfinedFileSystem::RemoveStaleTemporaries(const std::string& folder) {
  if (inner_.LiesInside(folder, folder_)) inner_.RemoveStaleTemporaries(folder);
}

std::unique_ptr<FileLock> ConfinedFileSystem::TryLockFile(const std::string& path) {
  Refuse(path);
  return inner_.TryLockFile(path);
}

}  // namespace bnx
