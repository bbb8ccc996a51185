/*
 * Checks which folders pass as the game's and how one is found without the user. CheckPath judges
 * a path, writes a passing one to the settings and, when asked, shows a message box for a failing
 * one. DetectGameFolder first clears the window's path, then goes through the sub-folders of
 * session.defaultGameRoots and sets the first that passes. The tests build real folders through
 * the fixture's temp, call one of the two on its session, and read the outcome from the recorded
 * window calls, the count of settings writes and Remembered().
 */
#include "core/game_files/game_folder.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;
using Calls = std::vector<std::string>;

// Compared word for word with the recorded message box, so a change of the wording has to be made
// here too.
constexpr const char* kNotValid = "This path is not valid: it is not a folder of Brawlnix.";

class CheckPathTest : public ::testing::Test, public InstallerFixture {};

TEST_F(CheckPathTest, NeedsThePathAndAllThreeMarkers) {
  struct Case {
    const char* what;
    // Takes the fixture as const because a case only makes files and folders on disk; session,
    // window and settings stay as they were built.
    std::function<void(const InstallerFixture&)> make;
    std::string relative;
    bool valid;
  } cases[] = {
      {"three marker folders",
       [](auto& f) {
         for (const char* m : {"bg", "sprite", "data"}) f.temp.MakeFolder(std::string("game/") + m);
       },
       "game", true},
      {"markers that are files",
       [](auto& f) {
         // The markers only have to exist under their names: plain files pass as well as folders.
         for (const char* m : {"bg", "sprite", "data"}) f.temp.Write(std::string("game/") + m, "x");
       },
       "game", true},
      {"markers in another case, as under Wine",
       [](auto& f) {
         for (const char* m : {"BG", "Sprite", "Data"}) f.temp.MakeFolder(std::string("game/") + m);
       },
       "game", true},
      {"no bg",
       [](auto& f) {
         for (const char* m : {"sprite", "data"}) f.temp.MakeFolder(std::string("game/") + m);
       },
       "game", false},
      {"no sprite",
       [](auto& f) {
         for (const char* m : {"bg", "data"}) f.temp.MakeFolder(std::string("game/") + m);
       },
       "game", false},
      {"no data",
       [](auto& f) {
         for (const char* m : {"bg", "sprite"}) f.temp.MakeFolder(std::string("game/") + m);
       },
       "game", false},
      {"a file", [](auto& f) { f.temp.Write("game", "x"); }, "game", false},
      {"missing", [](auto&) {}, "game", false},
      {"hidden folder with markers", [](auto& f) { f.MakeGameFolder(".game"); }, ".game", false},
  };
  for (const auto& c : cases) {
    // A fixture for each case, because the folder "game", the recorded calls and the count of
    // writes would otherwise carry over from the case before.
    InstallerFixture f;
    c.make(f);
    const std::string path = f.At(c.relative);
    EXPECT_EQ(CheckPath(f.session, path, true), c.valid) << c.what;
    // Remembered() gives "(none)" while nothing is written, whereas RememberedFolder(session)
    // gives "0" in that state.
    EXPECT_EQ(f.Remembered(), c.valid ? path : "(none)") << c.what;
    EXPECT_EQ(f.window.calls, c.valid ? Calls{} : Calls{std::string("MessageBox Error: ") + kNotValid})
        << c.what;
    if (!c.valid) {
      // The at() throws if no message came, where an index would read past the end.
      EXPECT_EQ(f.window.messages.at(0).style, kMsgCritical);
      // Silent when not asked to alert, and still nothing remembered.
      EXPECT_FALSE(CheckPath(f.session, path, false)) << c.what;
      // The one message is that of the first, alerting call; the silent call must not add a
      // second.
      EXPECT_EQ(f.window.messages.size(), 1u) << c.what;
      EXPECT_EQ(f.settings.writes, 0) << c.what;
    }
  }
}

TEST_F(CheckPathTest, EmptyPathIsInvalid) {
  EXPECT_FALSE(CheckPath(session, "", true));
  EXPECT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(settings.writes, 0);
}

TEST_F(CheckPathTest, EveryPassWritesTheFolderAsGivenAndAFailureLeavesIt) {
  MakeGameFolder("game");
  const std::string withSlash = At("game") + "\\";
  EXPECT_TRUE(CheckPath(session, At("game"), false));
  EXPECT_TRUE(CheckPath(session, At("game"), false));
  // The same folder passing twice counts as two writes: an unchanged value is written again.
  EXPECT_EQ(settings.writes, 2);
  EXPECT_TRUE(CheckPath(session, withSlash, true));
  EXPECT_EQ(Remembered(), withSlash);
  EXPECT_FALSE(CheckPath(session, At("elsewhere"), true));
  // The trailing separator is kept as given, and the failing path neither replaces nor clears what
  // the last pass wrote.
  EXPECT_EQ(Remembered(), withSlash);
  EXPECT_EQ(settings.writes, 3);
}

TEST_F(CheckPathTest, RememberedFolderIsZeroUntilAFolderPasses) {
  EXPECT_EQ(RememberedFolder(session), "0");
  MakeGameFolder("game");
  CheckPath(session, At("game"), false);
  EXPECT_EQ(RememberedFolder(session), At("game"));
}

// Two default installation folders below the temporary folder, as the platform gives them: ending in
// a separator, in the order they are tried.
struct TwoRoots : InstallerFixture {
  TwoRoots() {
    // Takes off the fixture's hook on path changes, so that setting the path runs nothing beyond
    // DetectGameFolder's own steps.
    window.onPathChanged = nullptr;
    session.defaultGameRoots = {Root(0), Root(1)};
  }
  // Root and RootFolder name the same folder in two forms and must be changed together: the full
  // path with backslashes is what the session gets, the relative one with slashes is for making
  // folders below temp.
  std::string Root(int n) const { return At(n == 0 ? "pf\\Brawlnix\\" : "pf86\\Brawlnix\\"); }
  static std::string RootFolder(int n) { return n == 0 ? "pf/Brawlnix/" : "pf86/Brawlnix/"; }
  // A sub-folder of a root that is no game folder: it lacks the bg marker.
  void MakeNearMiss(const std::string& relative) const {
    temp.MakeFolder(relative + "/sprite");
    temp.MakeFolder(relative + "/data");
  }
};

class DetectGameFolderTest : public ::testing::Test, public TwoRoots {
 protected:
  // The whole list of calls is compared: one clearing of the path, then the found folder. A
  // message box or a SetPath for a rejected candidate would fail here.
  void ExpectFound(const std::string& path) {
    EXPECT_EQ(window.calls, (Calls{"SetPath ", "SetPath " + path}));
    EXPECT_EQ(window.path, path);
    EXPECT_EQ(Remembered(), path);
  }
};

TEST_F(DetectGameFolderTest, TriesTheFirstNamedCandidateFirst) {
  MakeGameFolder(RootFolder(0) + "Aaa");
  MakeGameFolder(RootFolder(0) + "BNX_v1.9c");
  MakeGameFolder(RootFolder(0) + "BNX_v1.9");
  DetectGameFolder(session);
  ExpectFound(Root(0) + "BNX_v1.9");
}

TEST_F(DetectGameFolderTest, TriesTheSecondNamedCandidateBeforeTheListing) {
  MakeGameFolder(RootFolder(0) + "Aaa");
  // Only sprite and data exist under the first name, so the search has to go on to the second name
  // and still prefer it to "Aaa".
  MakeNearMiss(RootFolder(0) + "BNX_v1.9");
  MakeGameFolder(RootFolder(0) + "BNX_v1.9c");
  DetectGameFolder(session);
  ExpectFound(Root(0) + "BNX_v1.9c");
}

TEST_F(DetectGameFolderTest, WalksTheListingPastFilesHiddenFoldersAndNearMisses) {
  // Near misses under both fixed names make the search fall through to the listing.
  for (const char* name : {"m1", "m2", "m3", "BNX_v1.9", "BNX_v1.9c"}) MakeNearMiss(RootFolder(0) + name);
  temp.Write(RootFolder(0) + "readme.txt", "x");
  MakeGameFolder(RootFolder(0) + ".hidden");
  MakeGameFolder(RootFolder(0) + "first");
  MakeGameFolder(RootFolder(0) + "second");
  // Whichever of the two game folders the file system lists first wins.
  std::string expected;
  // The file system promises no order, so the expected folder is taken from the same listing
  // instead of being fixed here.
  for (const std::string& name : fs.ListEntries(Root(0))) {
    if (name == "first" || name == "second") {
      expected = Root(0) + name;
      break;
    }
  }
  ASSERT_FALSE(expected.empty());
  DetectGameFolder(session);
  ExpectFound(expected);
}

TEST(DetectGameFolder, TriesTheRootsInOrder) {
  struct Case {
    const char* what;
    std::function<void(TwoRoots&)> make;
    int root;
    std::string name;
  } cases[] = {
      {"both roots hold a game folder",
       [](auto& t) {
         // The second root holds the name that is tried first, and still loses to "Other": a root
         // is searched to its end, listing included, before the next one is tried.
         t.MakeGameFolder(TwoRoots::RootFolder(1) + "BNX_v1.9");
         t.MakeGameFolder(TwoRoots::RootFolder(0) + "Other");
       },
       0, "Other"},
      {"first root missing", [](auto& t) { t.MakeGameFolder(TwoRoots::RootFolder(1) + "BNX_v1.9c"); }, 1,
       "BNX_v1.9c"},
      {"first root without a game folder",
       [](auto& t) {
         t.MakeNearMiss(TwoRoots::RootFolder(0) + "BNX_v1.9");
         t.MakeGameFolder(TwoRoots::RootFolder(1) + "Game");
       },
       1, "Game"},
      {"first root is a file",
       [](auto& t) {
         // A file stands where the root folder should be, so looking below it must count as
         // finding nothing and not end the search.
         t.temp.Write("pf/Brawlnix", "x");
         t.MakeGameFolder(TwoRoots::RootFolder(1) + "Game");
       },
       1, "Game"},
  };
  for (const auto& c : cases) {
    TwoRoots t;
    c.make(t);
    DetectGameFolder(t.session);
    const std::string expected = t.Root(c.root) + c.name;
    EXPECT_EQ(t.window.path, expected) << c.what;
    EXPECT_EQ(t.Remembered(), expected) << c.what;
  }
}

TEST_F(DetectGameFolderTest, LeavesThePathEmptyWhenNothingIsFound) {
  MakeGameFolder("pf/BNX_v1.9");  // beside the root, not in it
  MakeNearMiss(RootFolder(0) + "BNX_v1.9");
  DetectGameFolder(session);
  // The clearing is the only call, so a failed search leaves no earlier path in the window and
  // shows no message.
  EXPECT_EQ(window.calls, Calls{"SetPath "});
  EXPECT_EQ(window.path, "");
  EXPECT_EQ(settings.writes, 0);
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(DetectGameFolderTest, NeverTakesTheRootItself) {
  // The markers lie in the root itself. Only folders below a root are candidates, so this must not
  // count as a find.
  MakeGameFolder(RootFolder(0));
  DetectGameFolder(session);
  EXPECT_EQ(window.path, "");
  EXPECT_EQ(settings.writes, 0);
}

}  // namespace
}  // namespace bnx
