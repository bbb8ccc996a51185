// Install.exe started with arguments, as a launcher or a script starts it, its standard output and
// standard error redirected to files: what it prints, its exit code, and what it did to a game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cli_fixture.hpp"
#include "installer_process.hpp"
#include "program_run.hpp"

namespace bnx::testing {
namespace {

// One run of the program. The texts in out and err are fragments to be found in the output, not
// the whole of it, except that an empty err demands an empty standard error.
struct ProgramCase {
  const char* what;
  std::function<std::string(CliFixture&)> arrange;  // sets up, returns the arguments
  DWORD code;
  std::string out, err;
};

TEST(Win32CommandLine, EveryExitCode_OutputCaptured) {
  const ProgramCase cases[] = {
      {"install", [](CliFixture& f) { return "--install --game " + Quoted(f.game.str()); }, 0,
       "The fighter 'Tora' was successfully installed!\r\n", ""},
      {"slash forms", [](CliFixture& f) { return "/INSTALL /game=" + Quoted(f.game.str()) + " /quiet"; }, 0,
       "", ""},
      {"check", [](CliFixture&) { return std::string("/check"); }, 0,
       "Package checked: 0 errors, 0 warnings.\r\n", ""},
      {"help", [](CliFixture&) { return std::string("/?"); }, 0, "/check, /plan", ""},
      {"version", [](CliFixture&) { return std::string("--version"); }, 0,
       "BNX Items Installer " BNX_VERSION_TEXT, ""},
      {"usage", [](CliFixture&) { return std::string("/instal"); }, 1, "", "Usage: Install [--game DIR]"},
      {"faulty package",
       [](CliFixture& f) {
         // Spoils the opening tag in the package's configuration, so the program fails on the
         // package before it gets to the game folder.
         f.EditConfig("<Data>", "<Dta>");
         return "--install --game " + Quoted(f.game.str());
       },
       2, "", "The tag Data cannot be found."},
      {"no game folder", [](CliFixture& f) { return "--install --game " + Quoted(f.program.str()); }, 3, "",
       "This path is not valid: it is not a folder of Brawlnix."},
      {"not installed", [](CliFixture& f) { return "--uninstall --game " + Quoted(f.game.str()); }, 3, "",
       "The item 'Tora' is not installed in this game folder."},
      {"busy", [](CliFixture& f) { return "--install --game " + Quoted(f.game.str()); }, 4, "",
       "Another installer is at work"},
      {"table unreadable, nothing changed",
       [](CliFixture& f) {
         // A folder takes the place of the table file: the path still exists, but it cannot be
         // read as a file.
         std::filesystem::remove(f.game.path() / "Data" / "Data.txt");
         f.game.MakeFolder("Data/Data.txt");
         return "--install --game " + Quoted(f.game.str());
       },
       5, "", "Data.txt"},
      {"a copy fails after another was made, which is taken back",
       [](CliFixture& f) {
         // A folder already has the name of a file to be installed, so the copy to that path
         // fails.
         f.game.MakeFolder("sprite/tora/tora.sound");
         return "--install --game " + Quoted(f.game.str());
       },
       5, "", "File: tora"},
  };
  for (const ProgramCase& c : cases) {
    // A new fixture for each case, since the cases change the package and the game folder.
    CliFixture f;
    // Must come before the program starts, because it also prepares the files that the run will
    // meet.
    const std::string arguments = c.arrange(f);
    // Stays null except in the busy case. Declared outside the if, it keeps the lock until the end
    // of this pass, so the lock is held for the whole run of the program.
    std::unique_ptr<FileLock> held;
    if (std::string(c.what) == "busy") {
      held = f.fs.TryLockFile(f.game.str() + "\\Data\\InstalledItems.lock");
    }
    const Ran ran = RunProgram(f, arguments);
    EXPECT_EQ(ran.code, c.code) << c.what << "\n" << ran.out << ran.err;
    EXPECT_NE(ran.out.find(c.out), std::string::npos) << c.what << "\n" << ran.out;
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << c.what << "\n" << ran.err;
    // An empty text is found in any string, so the search above cannot show that standard error
    // stayed empty; this comparison does.
    if (c.err.empty()) {
      EXPECT_EQ(ran.err, "") << c.what;
    }
  }
}

// The plan runs first on the untouched game folder, then the install on the same folder, so each
// planned line can be held against a file that really appeared.
TEST(Win32CommandLine, Install_WritesWhatThePlanListed) {
  CliFixture f;
  const Ran plan = RunProgram(f, "--plan --game " + Quoted(f.game.str()));
  ASSERT_EQ(plan.code, 0u) << plan.err;
  EXPECT_FALSE(f.game.Has("Data/InstalledItems.txt")) << "the plan wrote the ledger";
  const Ran install = RunProgram(f, "--install --game " + Quoted(f.game.str()));
  ASSERT_EQ(install.code, 0u) << install.err;
  for (const char* file : {"data/tora.dat", "sprite/tora/tora.sound", "sprite/tora/tora.sprite"}) {
    EXPECT_TRUE(f.game.Has(file)) << file;
    std::string shown = file;
    // The program prints paths with backslashes, while the test names its files with slashes.
    std::replace(shown.begin(), shown.end(), '/', '\\');
    // The line end is part of the search, so a longer path that merely starts with this name does
    // not match.
    EXPECT_NE(plan.out.find("File created: " + shown + "\r\n"), std::string::npos) << plan.out;
  }
  EXPECT_NE(plan.out.find("+ id: 3 file: data\\tora.dat\r\n"), std::string::npos) << plan.out;
  // The table holds the same entry that the plan showed after its plus sign, with the same id 3.
  EXPECT_NE(f.game.Read("Data/Data.txt").find("id: 3 file: data\\tora.dat\r\n"), std::string::npos);
}

TEST(Win32CommandLine, ListAndVerify_OnAnItemEditedAfterItsInstall) {
  CliFixture f;
  // Without this file in the package the install still succeeds and leaves out the sound, so the
  // reports below have no line for it and count nothing as missing.
  std::filesystem::remove(f.program.path() / "Files" / "tora" / "tora.sound");
  ASSERT_EQ(RunProgram(f, "--install --game " + Quoted(f.game.str())).code, 0u);
  // Differs from the bytes that were installed, which makes verify report the file as changed.
  f.game.Write("sprite/tora/tora.sprite", "repainted by the player");
  // Taken after the edit above, so that any later difference comes from the two reporting
  // commands.
  const auto before = f.GameTree();

  const Ran list = RunProgram(f, "/list /game=" + Quoted(f.game.str()));
  EXPECT_EQ(list.code, 0u) << list.err;
  EXPECT_NE(
      list.out.find("Data\\InstalledItems.txt:4: item: Tora\r\n"
                    "Data\\InstalledItems.txt:5: entry: id: 3 file: data\\tora.dat\r\n"
                    "Data\\Data.txt:3: in table: the entry of 'Tora', in the <object> section, id 3\r\n"),
      std::string::npos)
      << list.out;

  const Ran verify = RunProgram(f, "--verify --all --game " + Quoted(f.game.str()));
  // One changed file is enough for exit code 7, though the check itself ran without an error, as
  // the empty standard error shows.
  EXPECT_EQ(verify.code, 7u) << verify.err;
  EXPECT_EQ(verify.err, "");
  // The three whole findings are the record, the table entry and tora.dat; the changed one is the
  // edited sprite.
  EXPECT_EQ(verify.out,
            "Data\\InstalledItems.txt:4: recorded: the record of 'Tora'\r\n"
            "Data\\Data.txt:3: in table: the entry of 'Tora', in the <object> section, id 3\r\n"
            "data\\tora.dat: unchanged: an uninstall deletes it\r\n"
            "sprite\\tora\\tora.sprite: changed: since 'Tora' installed it: an uninstall keeps it\r\n"
            "Items verified: 1; findings: 3 whole, 1 changed, 0 missing.\r\n");
  EXPECT_EQ(f.GameTree(), before) << "--list or --verify changed the game folder";
}

}  // namespace
}  // namespace bnx::testing
