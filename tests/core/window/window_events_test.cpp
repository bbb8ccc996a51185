/*
 * Drives the window's event handlers and the installed check through a recording window and a
 * temporary game folder. A handler gets the session, and its effect is read from the ordered
 * window calls, the folder text and the settings. IsInstalled takes the folder and the item name
 * from the window, looks for that name in the ledger below the folder, and enables either
 * uninstall or install to match its answer. Call lists are compared whole, so tests clear them
 * between rounds.
 */
#include "core/window/window_events.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/package/credits.hpp"
#include "installer_fixture.hpp"
#include "ledger_text.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;
using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

class WindowEventsTest : public ::testing::Test, public InstallerFixture {
 protected:
  WindowEventsTest() {
    MakeGameFolder("game");
    temp.Write("game/Data/InstalledItems.txt",
               "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n"
               "<-------------->\r\nHero\r\nentry\r\n\r\n");
    window.name = "Hero";
    window.path = At("elsewhere");
  }
};

// No handler is called here: the check has to follow from SetPath alone, which is how a folder
// typed by hand gets checked letter by letter.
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

// The first check comes from SetPath itself and the second from OnFolderChosen after it. Nothing
// is skipped for a folder already shown, so the count of settings writes goes to 1 and then to 2.
TEST_F(WindowEventsTest, ChosenGameFolderIsSetAndCheckedTwice) {
  const Calls check = {"SetCreditCaption", "EnableCommands uninstall"};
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
  // One subfolder does not make a game folder. The refusal has to come before the path is set or
  // stored, so that the old text stays in the box.
  temp.MakeFolder("notgame/bg");
  OnFolderChosen(session, At("notgame"));
  EXPECT_EQ(window.calls, Calls{"MessageBox Error: This path is not valid: it is not a folder of Brawlnix."});
  EXPECT_EQ(window.path, At("elsewhere"));
  EXPECT_EQ(settings.writes, 0);
}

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
  for (const auto& [chosen, calls] : cases) {
    window.calls.clear();
    window.chosenFolder = chosen;
    OnBrowseClicked(session);
    EXPECT_EQ(window.calls, calls) << chosen;
    EXPECT_EQ(window.path, At("elsewhere")) << chosen;
  }
  EXPECT_EQ(settings.writes, 0);
}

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

// The order matters: the pointer change and DoEvents come before the modal window opens, and the
// custom pointer returns after that call is over.
TEST_F(WindowEventsTest, AboutWindowOpensWithTheArrowOverItsLabel) {
  OnAboutClicked(session);
  EXPECT_EQ(window.calls,
            (Calls{"SetAboutPointer default", "DoEvents", "ShowAboutModal", "SetAboutPointer custom"}));
}

// Ledgers for the installed check: the header lines, the separator, and the records A (a1) and B (b1).
const std::string kHeader = testing::kLedgerHeader;
const std::string kH1 = kHeader.substr(0, kHeader.find('\n') + 1);
// A record is this line followed by the item's name and then its entry lines.
const std::string kSep = "<-------------->\r\n";
const std::string kEmpty = kHeader + "\r\n";
const std::string kAB = kHeader + kSep + "A\r\na1\r\n" + kSep + "B\r\nb1\r\n\r\n";

class IsInstalledTest : public ::testing::Test, public InstallerFixture {
 protected:
  IsInstalledTest() {
    MakeGameFolder("game");
    window.path = At("game");
    window.name = "A";
  }
  // Expects two calls and no more, the caption being set again at each check, and then that
  // exactly one of the two commands is enabled. The text in what names the failing case.
  void ExpectInstalled(bool installed, const std::string& what) {
    window.calls.clear();
    EXPECT_EQ(IsInstalled(session), installed) << what;
    EXPECT_EQ(window.calls,
              (Lines{"SetCreditCaption", installed ? "EnableCommands uninstall" : "EnableCommands install"}))
        << what;
    EXPECT_EQ(window.installEnabled, !installed) << what;
    EXPECT_EQ(window.uninstallEnabled, installed) << what;
  }
};

TEST_F(IsInstalledTest, FollowsTheLedgerOfTheFolderShown) {
  ExpectInstalled(false, "no ledger");
  EXPECT_EQ(window.creditCaption, CreditLine());
  // The name must be the whole line right after a separator, letter for letter: a small a, an A
  // with a blank behind it and an A below an empty line do not match, nor does an A before the
  // first separator. The rest is read leniently: one header line or a separator in its place will
  // do, a lone carriage return ends a line, text may stand before the separator, and the last line
  // needs no line end.
  const std::pair<std::string, bool> cases[] = {
      {kAB, true},
      {"", false},
      {kEmpty, false},
      {kHeader + kSep + "a\r\n\r\n", false},
      {kHeader + kSep + "A \r\n\r\n", false},
      {kH1 + kSep + "A\r\n" + kSep + "A\r\n", true},
      {"A\r\n" + kSep + "B\r\n", false},
      {kH1 + kSep + "A", true},
      {kH1 + "\r" + kSep.substr(0, 16) + "\rA\r", true},
      {kH1 + "x" + kSep + "A\r\n", true},
      {kSep + kSep + "A\r\n", true},
      {kH1 + kSep + "\r\nA\r\n", false},
  };
  for (const auto& [ledger, installed] : cases) {
    temp.Write("game/Data/InstalledItems.txt", ledger);
    ExpectInstalled(installed, ledger);
  }
}

// The name equals a full line of the ledger, but that line follows no separator, so a plain search
// for the line would wrongly report it as installed.
TEST_F(IsInstalledTest, ItemNamedLikeTheFirstHeaderLineIsNotInstalled) {
  temp.Write("game/Data/InstalledItems.txt", kEmpty);
  window.name = "This file documents the installed items in the game.";
  ExpectInstalled(false, "header line 1");
}

TEST_F(IsInstalledTest, LedgerThatIsAFolderCountsAsAbsent) {
  temp.MakeFolder("game/Data/InstalledItems.txt");
  ExpectInstalled(false, "folder");
}

TEST_F(IsInstalledTest, FindsTheLedgerWhateverTheCaseOfItsName) {
  // The folder is renamed first, because on a file system that tells case apart the write below
  // would otherwise make a second folder beside Data.
  std::filesystem::rename(temp.path() / "game" / "Data", temp.path() / "game" / "data");
  temp.Write("game/data/installeditems.TXT", kAB);
  ExpectInstalled(true, "other case");
}

TEST_F(IsInstalledTest, ReadsTheFolderTextAgainAtEveryCall) {
  temp.Write("game/Data/InstalledItems.txt", kAB);
  ExpectInstalled(true, "game");
  // Assigning the field runs no check, unlike SetPath, so a result kept from the call before would
  // show up here.
  window.path = "";
  ExpectInstalled(false, "empty folder text");
  window.path = At("game");
  window.name = "B";
  ExpectInstalled(true, "other name");
}

}  // namespace
}  // namespace bnx
