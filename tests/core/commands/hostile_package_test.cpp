// Packages written to harm: copy-script paths that try to leave their folder, and items whose ledger
// record could not be found again. Nothing may be written outside the game folder, and a refused
// package leaves everything as it was.
#include <gtest/gtest.h>

#include "core/game_files/ledger.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::Changed;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::Tags;
using testing::With;

// The package's files, and files beside it that a path leaving the package folder would reach.
void Stock(const InstallerFixture& run) {
  run.Package("pic.bmp", "pic");
  run.Package("sprite/s.bmp", "s");
  run.Package("zed.dat", "zed bytes");
  run.temp.Write("Installer/x/leak.bmp", "leak");
  run.temp.Write("Installer/leak.bmp", "leak");
}

TEST(HostilePackage, ScriptPathsThatLeaveTheirFolderAreRefusedBeforeAnythingIsWritten) {
  const std::vector<std::string> paths = {"..\\x",        "a\\..\\..\\x",   "sprite\\..\\..\\x",
                                          "..",           "C:\\x",          "C:x",
                                          "\\\\?\\C:\\x", "x.bmp:stream",   "../x",
                                          "a/../../x",    "sprite/../../x", "C:/x",
                                          "//?/C:/x",     "sprite\\...\\x", "sprite\\.. \\x"};
  for (const std::string& path : paths) {
    // As the source of a folder line, as the destination of a folder line and of a file line, each
    // after a line that alone would have copied a file.
    for (const std::string& line : {path + " , sprite", "sprite , " + path, "pic.bmp , " + path}) {
      InstallerFixture run{With(FighterTags(), "Install", "pic.bmp , sprite\\first.bmp\r\n" + line)};
      Stock(run);
      const auto before = run.Snapshot();

      EXPECT_EQ(run.Install(), Outcome::kEnded) << line;

      EXPECT_EQ(Changed(before, run.Snapshot()), std::vector<std::string>{}) << line;
      ASSERT_EQ(run.window.messages.size(), 1u) << line;
      EXPECT_EQ(run.window.messages[0].text,
                "This line of the copy script names a path that leads out of its folder:\r\n" + line);
      EXPECT_EQ(run.window.messages[0].style, 16) << line;
    }
  }
}

TEST(HostilePackage, PathsThatOnlyLookAbsoluteLandBelowTheirFolder) {
  struct Case {
    std::string line;
    std::string madeFolder;   // below the game folder, made beforehand; empty: none
    std::string packageFile;  // below the package folder, written beforehand; empty: none
    std::string landsAt;      // below the game folder
    std::string bytes;
  } cases[] = {
      {"pic.bmp , \\x.bmp", "", "", "x.bmp", "pic"},
      {"pic.bmp , \\\\server\\share\\x.bmp", "server/share", "", "server/share/x.bmp", "pic"},
      {"pic.bmp , /etc/x.bmp", "etc", "", "etc/x.bmp", "pic"},
      {"\\pic.bmp , sprite\\a.bmp", "", "", "sprite/a.bmp", "pic"},
      {"\\\\server\\share\\u.bmp , sprite\\b.bmp", "", "server/share/u.bmp", "sprite/b.bmp", "unc"},
      {"/etc/e.bmp , sprite\\c.bmp", "", "etc/e.bmp", "sprite/c.bmp", "unc"},
      {"sprite , \\\\server", "", "", "server/s.bmp", "s"},
  };
  for (const auto& c : cases) {
    InstallerFixture run{With(FighterTags(), "Install", c.line)};
    Stock(run);
    if (!c.madeFolder.empty()) run.game.MakeFolder(c.madeFolder);
    if (!c.packageFile.empty()) run.Package(c.packageFile, c.bytes);
    const auto before = run.Snapshot();

    ASSERT_EQ(run.Install(), Outcome::kEnded) << c.line;

    EXPECT_EQ(run.LastMessage(), "The fighter 'Zed' was successfully installed!") << c.line;
    EXPECT_EQ(run.game.Read(c.landsAt), c.bytes) << c.line;
    for (const std::string& changed : Changed(before, run.Snapshot())) {
      EXPECT_EQ(changed.rfind("game/", 0), 0u) << c.line << " changed " << changed;
    }
  }
}

TEST(RecordReadsBack, OnlyWhenTheNameIsALineAndNoLineEndsInTheSeparator) {
  struct Case {
    std::string name;
    std::string entry;
    bool readsBack;
  } cases[] = {
      {"Zed", "3 zed\r\n  sprite\\zed.dat", true},
      {"Zed", "", true},
      {"Zed", "\r\n\r\n", true},
      {"<-------------->x", "x<--------------", true},
      {"Zed", "<--------------->", true},  // fifteen hyphens: no separator
      {"", "3 zed", false},
      {"Zed\rB", "3 zed", false},
      {"<-------------->", "3 zed", false},
      {"Zed", "3 zed\r\n<-------------->\r\n4 more", false},
      {"Zed", "3 zed <-------------->", false},
      {"Zed", "3 zed\r<-------------->\r4", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordReadsBack(c.name, c.entry), c.readsBack) << c.name << " / " << c.entry;
}

TEST(HostilePackage, AnItemWhoseRecordWouldNotReadBackIsRefusedBeforeAnythingIsWritten) {
  const std::string refused =
      "The item cannot be recorded in the ledger Data\\InstalledItems.txt: its name must not be empty, and "
      "no line of its name or of its Data entry may end in \"<-------------->\".";
  struct Case {
    const char* what;
    Tags tags;
  } cases[] = {
      {"an entry line that is a separator",
       With(FighterTags(), "Data", "<id> zed\r\n<-------------->\r\n<id> b")},
      {"an entry line ending in a separator", With(FighterTags(), "Data", "<id> zed <-------------->")},
      {"a name ending in a separator", With(FighterTags(), "Name", "Zed<-------------->")},
      {"an empty name", With(FighterTags(), "Name", "")},
  };
  for (const auto& c : cases) {
    InstallerFixture run{c.tags};
    run.game.Write("Data/InstalledItems.txt", std::string(testing::kHeader) + "\r\n");
    Stock(run);
    const auto before = run.Snapshot();

    EXPECT_EQ(run.Install(), Outcome::kEnded) << c.what;

    EXPECT_EQ(Changed(before, run.Snapshot()), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(run.LastMessage(), refused) << c.what;
  }
}

}  // namespace
}  // namespace bnx
