/*
 * Runs RunStartup against a recording window and a temporary installer folder, then reads the
 * recorded calls to see what was done and in which order. Startup sets the link cursors, shows the
 * remembered folder or searches for one, reads Config.dat, fills the window from its tags and
 * finishes with the credit line and the outer size. Setting the path also runs the installed
 * check. A missing config, or one without the Creator tag, ends the run with ProgramEnded.
 */
#include "core/window/startup.hpp"

#include <gtest/gtest.h>

#include <map>

#include "core/errors.hpp"
#include "core/package/credits.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;
using Calls = std::vector<std::string>;

const Calls kLinkCursors = {"SetLinkCursor 0", "SetLinkCursor 1", "SetLinkCursor 2", "SetLinkCursor 3"};
const Calls kCreditAndSize = {"SetCreditCaption", "SetCreditGeometry 0,5760,5055,255",
                              "SetOuterSize 5100x6480"};

Calls Join(std::initializer_list<Calls> pieces) {
  Calls all;
  for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// An installer in "Installer" with its package in "Installer/Files", and a game folder "game".
class StartupTest : public ::testing::Test, public InstallerFixture {
 protected:
  // A map hands out its tags sorted by name, so Config.dat holds Creator first and Name fourth,
  // while the window gets the name first: the order of filling does not follow the order in the
  // file.
  std::map<std::string, std::string> tags = {{"Name", "Hero"},
                                             {"Creator", "Someone"},
                                             {"Description", "Line 1\r\nLine 2"},
                                             {"Image", "pics\\hero.bmp"},
                                             {"Type", "0"}};

  StartupTest() {
    MakeGameFolder("game");
    temp.Write("Installer/Files/pics/hero.bmp", "BM");
  }
  std::string Files() const { return At("Installer\\Files"); }
  void WriteConfig() const {
    std::string bytes = "Written by the package's author.\r\n";
    for (const auto& [tag, value] : tags) bytes += "<" + tag + ">\r\n" + value + "\r\n</" + tag + ">\r\n";
    temp.Write("Installer/Files/Config.dat", bytes);
  }
  void Remember(const std::string& folder) { settings.Set("bnxItemsInstaller", "bnxpath", "1", folder); }
  // Writes the config anew from tags, so a changed tag takes effect at the next Run. Tests of a
  // missing or hand-made config call RunStartup themselves.
  void Run() {
    WriteConfig();
    RunStartup(session, At("Installer"));
  }
};

TEST_F(StartupTest, FillsTheWindowInOrderWithTheInstalledChecksBeforeAndAfterTheName) {
  // The record of the design-time name shows that the first check runs before the package is read.
  temp.Write("game/Data/InstalledItems.txt",
             "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n"
             "<-------------->\r\n<Name>\r\n\r\n");
  Remember(At("game"));
  settings.writes = 0;
  Run();
  // The two checks answer differently: the ledger's record matches the name the window starts
  // with, which enables uninstall, while Hero is not recorded and enables install.
  EXPECT_EQ(window.calls, Join({kLinkCursors,
                                {"SetPath " + At("game"), "SetCreditCaption", "EnableCommands uninstall",
                                 "SetName Hero", "SetCreator By Someone", "SetDescription Line 1\r\nLine 2",
                                 "SetPicture " + Files() + "\\pics\\hero.bmp", "SetCaption Install Fighter",
                                 "SetTopic Install Fighter", "SetCreditCaption", "EnableCommands install"},
                                kCreditAndSize}));
  EXPECT_EQ(session.filesPath, Files());
  EXPECT_EQ(session.configPath, Files() + "\\Config.dat");
  EXPECT_EQ(window.creditCaption, CreditLine());
  EXPECT_EQ(settings.writes, 0);  // the remembered folder is shown, not tested
}

// With no entry or a stored 0, the path box passes through 0, empty and the found folder, and each
// of these changes runs the check. The found folder is stored before the config is looked for, so
// it outlasts the ended program.
TEST_F(StartupTest, FirstRunRemembersTheFoundFolderBeforeAMissingConfigEndsTheProgram) {
  session.defaultGameRoots = {At("pf\\Brawlnix\\")};
  MakeGameFolder("pf/Brawlnix/BNX_v1.9");
  const std::string found = At("pf\\Brawlnix\\BNX_v1.9");
  const Calls check = {"SetCreditCaption", "EnableCommands install"};
  for (const bool storedZero : {false, true}) {
    SCOPED_TRACE(storedZero ? "stored 0" : "no entry");
    // The round before stored the found folder; left there, it would count as remembered and the
    // search would not run.
    settings.values.clear();
    window.calls.clear();
    if (storedZero) Remember("0");
    EXPECT_THROW(RunStartup(session, At("Installer")), ProgramEnded);
    EXPECT_EQ(window.calls,
              Join({kLinkCursors,
                    {"SetPath 0"},
                    check,
                    {"SetPath "},
                    check,
                    {"SetPath " + found},
                    check,
                    {"MessageBox Error: The configuration file 'config.dat' does not exist", "EndProgram"}}));
    EXPECT_EQ(window.messages.back().style, kMsgCritical);
    EXPECT_EQ(Remembered(), found);
  }
}

TEST_F(StartupTest, ConfigMustBeAnOrdinaryFileFoundAsTheFileSystemMatchesNames) {
  Remember(At("game"));
  temp.MakeFolder("Installer/Files/Config.dat");
  EXPECT_THROW(RunStartup(session, At("Installer")), ProgramEnded);
  EXPECT_EQ(window.messages.at(0).text, "The configuration file 'config.dat' does not exist");

  // The name is already shown and only Creator is missed, so the config was found and read
  // although its folder and file are written in lower case here.
  InstallerFixture other;
  other.settings.Set("bnxItemsInstaller", "bnxpath", "1", other.At());
  other.temp.Write("Installer/files/config.dat", "<Name>\r\nHero\r\n</Name>\r\n");
  EXPECT_THROW(RunStartup(other.session, other.At("Installer")), ProgramEnded);
  EXPECT_EQ(other.window.calls.back(), "EndProgram");
  EXPECT_EQ(other.window.messages.at(0).text, "The tag Creator cannot be found.");
  EXPECT_EQ(other.window.name, "Hero");
}

TEST_F(StartupTest, MissingPictureIsReportedAndTheWindowStillOpens) {
  Remember(At("game"));
  temp.MakeFolder("Installer/Files/pics/folder.bmp");
  // A name without a file, an empty tag and a folder named like a picture all count as missing:
  // one box, no SetPicture, and the later steps still run.
  for (const char* image : {"missing.bmp", "", "pics\\folder.bmp"}) {
    SCOPED_TRACE(image);
    tags["Image"] = image;
    window.calls.clear();
    Run();
    const auto boxes = window.CallsStartingWith("MessageBox");
    EXPECT_EQ(boxes, Calls{"MessageBox Error: The item picture does not exist"});
    EXPECT_TRUE(window.CallsStartingWith("SetPicture").empty());
    EXPECT_EQ(window.calls.back(), "SetOuterSize 5100x6480");
    window.messages.clear();
  }
}

// Here the file exists and the window refuses it, so the error leaves RunStartup instead of
// becoming the box for a missing picture.
TEST_F(StartupTest, UnreadablePictureIsARuntimeError) {
  Remember(At("game"));
  window.unreadablePicture = Files() + "\\pics\\hero.bmp";
  WriteConfig();
  EXPECT_THROW(RunStartup(session, At("Installer")), RuntimeError);
}

// Just the exact texts 0 and 1 have words of their own. Read as numbers, "00" and " 1" would give
// Fighter and Weapon; as texts they fall to Background.
TEST_F(StartupTest, TopicWordComesFromTheTypeComparedAsText) {
  Remember(At("game"));
  const std::pair<const char*, const char*> cases[] = {
      {"0", "Fighter"},     {"1", "Weapon"},      {"2", "Background"}, {"0 ", "Background"},
      {"00", "Background"}, {" 1", "Background"}, {"", "Background"},
  };
  for (const auto& [type, word] : cases) {
    tags["Type"] = type;
    window.calls.clear();
    Run();
    const std::string topic = std::string("Install ") + word;
    EXPECT_EQ(window.CallsStartingWith("SetCaption"), Calls{"SetCaption " + topic}) << type;
    EXPECT_EQ(window.topic, topic) << type;
  }
}

}  // namespace
}  // namespace bnx
