#pragma once

#include <string>
#include <vector>

#include "core/file_system.hpp"
#include "core/run/elevator.hpp"

// When a command runs again with an administrator's rights, and how the window then shows that run's
// messages as its own.
namespace bnx {

struct Session;

// The text shown when the player refused the administrator's rights a change needed.
std::string RefusedText(const std::string& path);
// The text shown when the run with an administrator's rights could not be made or told nothing.
std::string ElevationFailedText(const std::string& failure);

// Before a command's first change: when a path of `writes` may not be written with the player's rights
// and the session has an Elevator, runs `command` (with "--game" and the game folder, and "--package"
// and the package's folder) elevated, shows its messages as the command's own and ends the program;
// a refused or failed run is shown and the command goes back to the window. A path that the file
// system refuses outright is shown and ends the program. Returns true when the command must not go on
// itself (it went back to the window); false when it may carry on with the player's rights.
bool RunElevatedIfNeeded(Session& session, const std::vector<std::string>& writes, const std::string& command,
                         const std::string& gameFolder);

}  // namespace bnx
