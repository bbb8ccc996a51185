#include "core/commands/recover_first.hpp"

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/journal/journal.hpp"

namespace bnx {

void RecoverFirst(Session& session, const std::string& gameFolder) {
  if (!session.fs.IsFolder(JournalFolder(gameFolder))) return;
  std::unique_ptr<FileLock> lock;
  try {
    lock = LockGameFolder(session, gameFolder);
  } catch (const RuntimeError&) {
    // A lock file this run may not open: the run that may change the folder (with an administrator's
    // rights) recovers it under its own lock, before its first change.
    return;
  }
  RecoverGameFolder(session.fs, gameFolder);
}

std::string RecoveryNotice(const PendingRecovery& pending, bool done) {
  return std::string("The ") + (pending.install ? "install" : "uninstall") + " of '" + pending.name +
         "' that was cut short " + (done ? "was " : "will be ") + (pending.finish ? "finished" : "put back") +
         " first.";
}

}  // namespace bnx
