/*
 * Plays the user's actions on the main window, from changing the folder text to clicking links,
 * and compares the window calls each one leaves behind. Folder choices are judged by the settings
 * too: an accepted folder is shown, checked and stored, while a refused or cancelled one leaves
 * both the box and the settings as they were.
 */
#include "core/window_events.hpp"

#include <gtest/gtest.h>

#include "core/credits.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;
using Calls = std::vector<std::string>;

class WindowEventsTest : public ::testing::Test, public InstallerFixture {
 protected:
  // Hero is recorded in the game folder while the box starts elsewhere, so an enabled uninstall
  // command shows that the window really moved to the new folder.
  WindowEventsTest() {
    MakeGameFolder("game");
    temp.Write("game/Data/InstalledItems.txt",
               "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n"
               "<-------------->\r\nHero\r\nentry\r\n\r\n");
    window.name = "Hero";
    window.path = At("elsewhere");
  }
};

// Neither a folder that does not exist nor an empty text is an error to the check: both count as
// not installed and enable install.
TEST_F(WindowEventsTest, EveryChangeOfTheFolderTextRunsTheInstalledCheck) {
  window.SetPath(At("game"));
  EXPECT_TRUE(window.uninstallEnabled);
  window.SetPath(At("gam"));
  EXPECT_TRUE(window.installEnabled);
  window.SetPath("");
  EXPECT_EQ(window.calls, (Calls{"SetPath " + At("game"), "SetCreditCaption", "EnableCommands uninstall",
                                 "SetPath " + At("gam"), "SetCreditCaption", "EnableCommands install",
                                 "SetPath ", "SetCreditCaption", "EnableCommands install"}));
}

TEST_F(WindowEventsTest, ChosenGameFolderIsSetAndCheckedTwice) {
  const Calls check = {"SetCreditCaption", "EnableCommands uninstall"};
  // The second round would expose a shortcut for an unchanged folder, as it must repeat the calls
  // and add one more settings write.
  for (int round = 0; round < 2; ++round) {  // choosing the folder already shown does it all again
    window.calls.clear();
    OnFolderChosen(session, At("game"));
    EXPECT_EQ(window.calls, (Calls{"SetPath " + At("game"), check[0], check[1], check[0], check[1]}));
    EXPECT_EQ(Remembered(), At("game"));
    EXPECT_EQ(settings.writes, round + 1);
  }
}

TEST_F(WindowEventsTest, CancelledOrInvalidChoiceChangesNothing) {
  OnFolderChosen(session, "");
  EXPECT_TRUE(window.calls.empty());
  temp.MakeFolder("notgame/bg");
  OnFolderChosen(session, At("notgame"));
  EXPECT_EQ(window.calls, Calls{"MessageBox Error: This path is not valid: it is not a folder of Brawlnix."});
  EXPECT_EQ(window.path, At("elsewhere"));
  EXPECT_EQ(settings.writes, 0);
}

// After ChooseFolder the calls are the same as for a folder handed to OnFolderChosen, including
// the second check.
TEST_F(WindowEventsTest, BrowseTakesThePickedFolderLikeAChosenOne) {
  window.chosenFolder = At("game");
  OnBrowseClicked(session);
  EXPECT_EQ(window.calls,
            (Calls{"ChooseFolder", "SetPath " + At("game"), "SetCreditCaption", "EnableCommands uninstall",
                   "SetCreditCaption", "EnableCommands uninstall"}));
  EXPECT_EQ(Remembered(), At("game"));
}

TEST_F(WindowEventsTest, BrowseCancelledOrOnANonGameFolderLeavesTheFolderBox) {
  temp.MakeFolder("notgame/bg");
  const std::pair<std::string, Calls> cases[] = {
      {"", {"ChooseFolder"}},
      {At("notgame"),
       {"ChooseFolder", "MessageBox Error: This path is not valid: it is not a folder of Brawlnix."}},
  };
  // An empty answer from the dialog means cancelled and stays silent, while a wrong folder gets a
  // box; the count of writes at the end covers both rounds.
  for (const auto& [chosen, calls] : cases) {
    window.calls.clear();
    window.chosenFolder = chosen;
    OnBrowseClicked(session);
    EXPECT_EQ(window.calls, calls) << chosen;
    EXPECT_EQ(window.path, At("elsewhere")) << chosen;
  }
  EXPECT_EQ(settings.writes, 0);
}

// The handlers share one signature, so one loop can test them; comparing the whole list also rules
// out a click that does more than open its link.
TEST_F(WindowEventsTest, EachLinkLabelOpensItsOwnTarget) {
  const std::pair<void (*)(Session&), std::string> links[] = {
      {&OnCreditClicked, CreditLinkTarget()},
      {&OnEmailClicked, EmailLinkTarget()},
      {&OnWebsiteClicked, WebsiteLinkTarget()},
  };
  for (const auto& [click, target] : links) {
    window.calls.clear();
    click(session);
    EXPECT_EQ(window.calls, Calls{"OpenLink " + target});
  }
}

// The custom pointer is set last because ShowAboutModal comes back once the window is closed.
TEST_F(WindowEventsTest, AboutWindowOpensWithTheArrowOverItsLabel) {
  OnAboutClicked(session);
  EXPECT_EQ(window.calls,
            (Calls{"SetAboutPointer default", "DoEvents", "ShowAboutModal", "SetAboutPointer custom"}));
}

}  // namespace
}  // namespace bnx
