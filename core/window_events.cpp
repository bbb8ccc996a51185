#include "core/window_events.hpp"

#include "core/game_folder.hpp"
#include "core/ledger.hpp"

namespace bnx {

void OnPathChanged(Session& session) { IsInstalled(session); }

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

}  // namespace bnx
