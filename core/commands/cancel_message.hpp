#pragma once

#include <string>
#include <vector>

#include "core/run/session.hpp"

namespace bnx {

// The words for a command of `action` on the item `name` that the player cancelled: the game folder is
// as it was, or, when `unrestored` names any, these paths below it could not be put back.
std::string CancelledText(const std::string& name, int action, const std::vector<std::string>& unrestored);

// Tells the player that the command was cancelled (a box with an OK button, titled as the command; a
// critical-stop box when something could not be put back) and ends the program.
[[noreturn]] void ReportCancelled(Session& session, int action,
                                  const std::vector<std::string>& unrestored = {});

}  // namespace bnx
