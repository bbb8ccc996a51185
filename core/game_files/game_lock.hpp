#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/file_system.hpp"
#include "core/run/session.hpp"

// Every installer of this kind that is run on a game folder takes the folder's lock while it reads,
// computes and writes the table and the ledger, so that two at work at once never lose each other's
// entries or records.
namespace bnx {

std::string LockPath(const std::string& gameFolder);

// The text shown when another installer keeps the lock for longer than the session's patience.
std::string BusyText();

// Takes the exclusive lock of the file at `path` (FileSystem::TryLockFile), trying again every 10 ms
// while another holder has it, for up to `patience`; none when it is still held then. A lock file that
// cannot be opened raises RuntimeError.
std::unique_ptr<FileLock> WaitForLock(FileSystem& fs, const std::string& path,
                                      std::chrono::milliseconds patience);

// Takes the game folder's lock, waiting up to the session's patience; when another installer keeps it,
// shows BusyText in a critical-stop box titled "Error" and ends the program. A lock file that cannot
// be opened raises RuntimeError. Holding the lock, it removes the temporary files that runs killed
// during their writes left in the Data folder.
std::unique_ptr<FileLock> LockGameFolder(Session& session, const std::string& gameFolder);

// The lock for a command that only reads the game folder: taken, waiting up to `patience`, only where
// the lock file is already there, since making it would be a write; a folder without it has never had a
// command of this installer at work. `busy` when another installer keeps it for longer than that.
struct ReadLock {
  bool busy = false;
  std::unique_ptr<FileLock> lock;  // none where there is no lock file
};
ReadLock LockForReading(FileSystem& fs, const std::string& gameFolder, std::chrono::milliseconds patience);

}  // namespace bnx
