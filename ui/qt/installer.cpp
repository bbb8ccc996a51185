#include "ui/qt/installer.hpp"

#include <QLineEdit>
#include <QPushButton>

#include "core/commands.hpp"
#include "core/credits.hpp"
#include "core/startup.hpp"
#include "core/window_events.hpp"
#include "platform/default_game_roots.hpp"
#include "ui/layout.hpp"
#include "ui/qt/about_window.hpp"
#include "ui/qt/click_label.hpp"
#include "ui/qt/execute_link.hpp"
#include "ui/qt/folder_browse.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

Installer::Installer()
    : dispatch_(settings_), ops_(window_, dispatch_), session_{ops_, fs_, settings_, DefaultGameRoots(),
                                                               {},   {}} {
  ops_.SetPathChangedHandler([this] { OnPathChanged(session_); });
  Wire();
}

template <typename Sender, typename Signal, typename Handler>
void Installer::On(Sender* sender, Signal signal, Handler handler) {
  QObject::connect(sender, signal, &window_, [this, handler] { dispatch_.Run(handler); });
}

void Installer::Wire() {
  On(&window_, &MainWindow::pathEdited, [this] { OnPathChanged(session_); });
  On(&window_, &MainWindow::closing, [this] { ops_.EndProgram(); });
  On(window_.Button("cmdInstall"), &QPushButton::clicked, [this] { InstallCommand(session_); });
  On(window_.Button("cmdUninstall"), &QPushButton::clicked, [this] { UninstallCommand(session_); });
  On(window_.Button("cmdBrowse"), &QPushButton::clicked, [this] {
    // The picker's title is the prompt above the folder box.
    const std::string chosen =
        MFolderBrowse::BrowseFolder(&window_, layout::MainWindow().Find("Label1").text);
    OnFolderChosen(session_, chosen);
  });
  On(window_.Link("lblAbout2"), &ClickLabel::clicked, [this] { OnAboutClicked(session_); });
  On(window_.Link("lblAbout"), &ClickLabel::clicked, [] { ExecuteLink(CreditLinkTarget()); });
  On(window_.About().Email(), &ClickLabel::clicked, [] { ExecuteLink(EmailLinkTarget()); });
  On(window_.About().Website(), &ClickLabel::clicked, [] { ExecuteLink(WebsiteLinkTarget()); });
}

bool Installer::Start(const QString& programFolder) {
  dispatch_.Run([&] { RunStartup(session_, PathBytes(programFolder)); });
  if (dispatch_.Ended()) return false;
  window_.ShowCentred();
  dispatch_.SetErrorOwner(&window_);
  return true;
}

}  // namespace bnx::qt
