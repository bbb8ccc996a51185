#pragma once

#include "core/run/session.hpp"

namespace bnx {

// Click of cmdInstall: checks the folder and the package, copies the item's files, gives it a free id
// in Data\Data.txt, records it in the ledger, reports and ends the program. A folder that is no game
// folder is reported and returns to the window.
void InstallCommand(Session& session);

// Click of cmdUninstall: removes the item's lines from Data\Data.txt and its record from the ledger,
// reports and ends the program.
void UninstallCommand(Session& session);

}  // namespace bnx
