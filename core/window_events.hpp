#pragma once

#include <string>

#include "core/session.hpp"

// The main window's handlers that both front-ends wire to their controls.
namespace bnx {

// Change of txtPath.
void OnPathChanged(Session& session);

// Click of cmdBrowse, after the folder picker returned `chosen` (empty when cancelled).
void OnFolderChosen(Session& session, const std::string& chosen);

// Click of lblAbout2: the About window, modally, with the arrow over the label while it is open.
void OnAboutClicked(Session& session);

}  // namespace bnx
