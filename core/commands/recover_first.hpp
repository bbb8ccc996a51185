#pragma once

#include <string>

#include "core/journal/journal_recovery.hpp"
#include "core/run/session.hpp"

// Every command puts back or finishes what a run cut short in the game folder it acts on, under the
// folder's lock, before it looks at anything there: whichever way the folder was chosen, no command
// plans from, or reports on, a folder halfway through another run's changes.
namespace bnx {

// Recovers `gameFolder` holding its lock, when it has a journal (a folder without one has nothing to put
// back, and is not locked for it). A folder another installer keeps busy is shown and ends the program,
// as the lock of every command does; one whose lock file this run cannot open is left to the run that
// may change it.
void RecoverFirst(Session& session, const std::string& gameFolder);

// What recovery will do (or, `done`, did) with an entry: "The install of 'Zed' that was cut short will be
// put back first." and the like.
std::string RecoveryNotice(const PendingRecovery& pending, bool done);

}  // namespace bnx
