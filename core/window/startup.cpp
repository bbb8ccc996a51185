#include "core/window/startup.hpp"

#include "core/game_files/game_folder.hpp"
#include "core/journal/journal_recovery.hpp"
#include "core/package/credits.hpp"
#include "core/package/package_config.hpp"
#include "core/run/fatal_message.hpp"
#include "core/window/main_window_geometry.hpp"
#include "core/window/window_events.hpp"

namespace bnx {
namespace {

// Tested and loaded by two reads of the Image tag, as every installer of this kind does it: GetConfig
// keeps nothing between calls, so each step sees Config.dat as it stands then.
void ShowPicture(Session& session) {
  if (session.fs.IsOrdinaryFile(session.filesPath + "\\" + GetConfig(session, "Image"))) {
    session.window.SetPicture(session.filesPath + "\\" + GetConfig(session, "Image"));
  } else {
    session.window.MessageBox("The item picture does not exist", kMsgCritical, kErrorTitle);
  }
}

// The Type value compared as text, so that a package shows the topic every installer of this kind shows
// for it: "00" or "0 " is a Background here, although the commands read it as a number (core/item_type)
// and install a fighter. Each comparison reads the tag again, as GetConfig keeps nothing.
std::string TopicWord(Session& session) {
  if (GetConfig(session, "Type") == "0") return "Fighter";
  if (GetConfig(session, "Type") == "1") return "Weapon";
  return "Background";
}

}  // namespace

void SetPackagePaths(Session& session, const std::string& programFolder) {
  session.filesPath = programFolder + "\\Files";
  session.configPath = session.filesPath + "\\Config.dat";
}

std::string ReadItemName(Session& session, const std::string& programFolder) {
  SetPackagePaths(session, programFolder);
  if (!session.fs.IsOrdinaryFile(session.configPath)) {
    ShowErrorAndEnd(session, "The configuration file 'config.dat' does not exist", Verdict::kPackageFault);
  }
  return GetConfig(session, "Name");
}

void RunStartup(Session& session, const std::string& programFolder) {
  WindowOps& window = session.window;
  for (LinkLabel label : {LinkLabel::kCredit, LinkLabel::kAbout, LinkLabel::kEmail, LinkLabel::kWebsite}) {
    window.SetLinkCursor(label);
  }

  // Each SetPath runs the installed check (the change notification) while lblName still holds its
  // design-time text, the package being unread; the buttons the window opens with are set by the check
  // after the name, below.
  window.SetPath(RememberedFolder(session));
  if (window.Path() == kNoRememberedFolder) DetectGameFolder(session);
  // An install or uninstall cut short in the game folder is put back before anything is shown of it.
  RecoverAtStart(session, window.Path());

  window.SetName(ReadItemName(session, programFolder));
  window.SetCreator("By " + GetConfig(session, "Creator"));
  window.SetDescription(GetConfig(session, "Description"));
  ShowPicture(session);

  const std::string topic = "Install " + TopicWord(session);
  window.SetCaption(topic);
  window.SetTopic(topic);

  IsInstalled(session);

  window.SetCreditCaption(CreditLine());
  window.SetCreditGeometry(kCreditBox.left, kCreditBox.top, kCreditBox.width, kCreditBox.height);
  window.SetOuterSize(kMainOuterWidth, kMainOuterHeight);
}

}  // namespace bnx
