#pragma once

#include <string>
#include <string_view>

#include "core/run/session.hpp"

namespace bnx {

// "Install" for action 1, "Uninstall" for any other.
std::string SuccessTitle(int action);

// The words for a finished install (action 1) or uninstall (any other action) of the item `name`:
// a fighter (0), a weapon (1) or a background (any other type). An installed fighter whose id is 30
// or more gets a second line naming the cheat code that shows hidden fighters.
std::string SuccessText(std::string_view name, int action, int itemType, int id);

// Shows the words for the item named by lblName in a box with an OK button and no icon, and returns
// when the player has closed it.
void SuccessMsg(Session& session, int action, int itemType, int id);

}  // namespace bnx
