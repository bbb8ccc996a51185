#pragma once

#include <string>

#include "core/run/session.hpp"

// The main window's handlers, and the About window's: every front-end runs them for its controls'
// events (the Qt and the Win32 window from the command table in ui/command_table.hpp). With them,
// InstallCommand and UninstallCommand (core/commands/commands.hpp) handle the clicks of cmdInstall and
// cmdUninstall.
namespace bnx {

// The installed check: enables Uninstall when the ledger of the folder in txtPath holds a record named
// like lblName, otherwise Install. Restores the credit line first. It runs at every change of txtPath
// and at the end of the start-up sequence.
bool IsInstalled(Session& session);

// Change of txtPath.
void OnPathChanged(Session& session);

// Click of cmdBrowse: the folder picker, then OnFolderChosen with its answer.
void OnBrowseClicked(Session& session);

// Click of cmdBrowse, after the folder picker returned `chosen` (empty when cancelled).
void OnFolderChosen(Session& session, const std::string& chosen);

// Click of lblAbout2: the About window, modally, with the arrow over the label while it is open.
void OnAboutClicked(Session& session);

// Clicks of the link labels: lblAbout opens the credit line's site, lblEmail a new mail to the author,
// lblWebsite the site (core/package/credits.hpp).
void OnCreditClicked(Session& session);
void OnEmailClicked(Session& session);
void OnWebsiteClicked(Session& session);

}  // namespace bnx
