#include "core/startup.hpp"

#include "core/credits.hpp"
#include "core/fatal_message.hpp"
#include "core/game_folder.hpp"
#include "core/ledger.hpp"
#include "core/package_config.hpp"

namespace bnx {
namespace {

// The picture is tested and loaded by two separate reads of the Image tag.
void ShowPicture(Session& session) {
  if (session.fs.IsOrdinaryFile(session.filesPath + "\\" + GetConfig(session, "Image"))) {
    session.window.SetPicture(session.filesPath + "\\" + GetConfig(session, "Image"));
  } else {
    session.window.MessageBox("The item picture does not exist", kMsgCritical, kErrorTitle);
  }
}

// The Type value compared as text: each comparison reads the tag again.
std::string TopicWord(Session& session) {
  if (GetConfig(session, "Type") == "0") return "Fighter";
  if (GetConfig(session, "Type") == "1") return "Weapon";
  return "Background";
}

}  // namespace

void RunStartup(Session& session, const std::string& programFolder) {
  WindowOps& window = session.window;
  for (LinkLabel label : {LinkLabel::kCredit, LinkLabel::kAbout, LinkLabel::kEmail, LinkLabel::kWebsite}) {
    window.SetLinkCursor(label);
  }

  // Each SetPath runs the installed check against the design-time lblName, before the package is read.
  window.SetPath(RememberedFolder(session));
  if (window.Path() == kNoRememberedFolder) DetectGameFolder(session);

  session.filesPath = programFolder + "\\Files";
  session.configPath = session.filesPath + "\\Config.dat";
  if (!session.fs.IsOrdinaryFile(session.configPath)) {
    ShowErrorAndEnd(session, "The configuration file 'config.dat' does not exist");
  }

  window.SetName(GetConfig(session, "Name"));
  window.SetCreator("By " + GetConfig(session, "Creator"));
  window.SetDescription(GetConfig(session, "Description"));
  ShowPicture(session);

  const std::string topic = "Install " + TopicWord(session);
  window.SetCaption(topic);
  window.SetTopic(topic);

  IsInstalled(session);

  window.SetCreditCaption(CreditLine());
  window.SetCreditGeometry(kCreditLeft, kCreditTop, kCreditWidth, kCreditHeight);
  window.SetOuterSize(kMainOuterWidth, kMainOuterHeight);
}

}  // namespace bnx
