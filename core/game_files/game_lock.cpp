#include "core/game_files/game_lock.hpp"

#include <thread>

#include "core/run/fatal_message.hpp"

namespace bnx {

// Beside the ledger that it guards; it stays there empty between runs, since removing it could let a
// third installer lock a new file while a second still waits on the old one.
std::string LockPath(const std::string& gameFolder) { return gameFolder + "\\Data\\InstalledItems.lock"; }

std::string BusyText() {
  return "Another installer is at work on this game folder. Wait until it has finished, then try again.";
}

std::unique_ptr<FileLock> WaitForLock(FileSystem& fs, const std::string& path,
                                      std::chrono::milliseconds patience) {
  // The same pause on every platform: short beside the patience, long beside one try.
  constexpr std::chrono::milliseconds kPause{10};
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (std::unique_ptr<FileLock> lock = fs.TryLockFile(path)) return lock;
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(kPause);
  }
}

std::unique_ptr<FileLock> LockGameFolder(Session& session, const std::string& gameFolder) {
  std::unique_ptr<FileLock> lock = WaitForLock(session.fs, LockPath(gameFolder), session.lockPatience);
  if (!lock) ShowErrorAndEnd(session, BusyText(), Verdict::kBusy);
  // No other installer writes now, so what a killed run left of its writes beside the table and the
  // ledger can go.
  session.fs.RemoveStaleTemporaries(gameFolder + "\\Data");
  return lock;
}

ReadLock LockForReading(FileSystem& fs, const std::string& gameFolder, std::chrono::milliseconds patience) {
  ReadLock read;
  const std::string path = LockPath(gameFolder);
  if (!fs.IsFileEvenHidden(path)) return read;
  read.lock = WaitForLock(fs, path, patience);
  read.busy = read.lock == nullptr;
  return read;
}

}  // namespace bnx
