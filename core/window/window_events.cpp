#include "core/window/window_events.hpp"

#include "core/game_files/game_folder.hpp"
#include "core/game_files/ledger.hpp"
#include "core/package/credits.hpp"

namespace bnx {

bool IsInstalled(Session& session) {
  session.window.SetCreditCaption(CreditLine());
  const bool installed = LedgerHoldsRecord(session.fs, session.window.Path(), session.window.Name());
  session.window.EnableCommands(!installed, installed);
  return installed;
}

void OnPathChanged(Session& session) { IsInstalled(session); }

void OnBrowseClicked(Session& session) { OnFolderChosen(session, session.window.ChooseFolder()); }

void OnFolderChosen(Session& session, const std::string& chosen) {
  if (chosen.empty()) return;
  if (!CheckPath(session, chosen, true)) return;
  // Setting the text runs the check once through the change notification; it runs once more here.
  session.window.SetPath(chosen);
  IsInstalled(session);
}

void OnAboutClicked(Session& session) {
  // The arrow over the label while the About window is open, the hand again once it is closed.
  session.window.SetAboutPointer(Pointer::kDefault);
  session.window.DoEvents();
  session.window.ShowAboutModal();
  session.window.SetAboutPointer(Pointer::kCustom);
}

void OnCreditClicked(Session& session) { session.window.OpenLink(CreditLinkTarget()); }
void OnEmailClicked(Session& session) { session.window.OpenLink(EmailLinkTarget()); }
void OnWebsiteClicked(Session& session) { session.window.OpenLink(WebsiteLinkTarget()); }

}  // namespace bnx
