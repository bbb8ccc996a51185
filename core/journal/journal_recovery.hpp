#pragma once

#include <string>
#include <vector>

#include "core/run/session.hpp"

// Putting a game folder back after an install or uninstall that was cut short by a crash, a kill or a
// power loss: it runs, under the game folder's lock, before anything else this installer does there.
namespace bnx {

// Finishes or puts back every journal entry of `gameFolder` that a run left unfinished. An install that
// had written its ledger record is finished (its table entry written when missing); any other is put
// back. An uninstall that had dropped its record is finished; any other is put back. Gives the paths
// below the game folder that could not be put back (their entries stay, to be tried again); raises
// nothing. Call it with the folder's lock held.
std::vector<std::string> RecoverGameFolder(FileSystem& fs, const std::string& gameFolder);

// At start-up: when `gameFolder` is a game folder whose lock is free, recovers it. Quiet: a folder that is
// busy or cannot be recovered is left to the command that needs it.
void RecoverAtStart(Session& session, const std::string& gameFolder);

// A journal entry that a run left unfinished, and what RecoverGameFolder will do with it.
struct PendingRecovery {
  std::string name;
  bool install = false;  // an install was cut short; else an uninstall
  bool finish = false;   // it will be finished; else put back
};
// The entries of `gameFolder` that RecoverGameFolder would finish or put back now, found without a change.
std::vector<PendingRecovery> PendingRecoveries(FileSystem& fs, const std::string& gameFolder);

// Whether `gameFolder` holds a journal entry that a run left unfinished, so that a command line can tell
// a failure that put the folder back from one that could not.
bool HasUnfinishedEntry(FileSystem& fs, const std::string& gameFolder);

}  // namespace bnx
