// The Linux program as a script starts it, with arguments and without any display: its output, its exit
// code and what it did to a real game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cli_fixture.hpp"
#include "run_program.hpp"

namespace bnx::testing {
namespace {

// Runs the program with real arguments and judges it by what a calling script can see: exit code,
// both output streams and the folders left behind. The table has at least one row for each exit
// code from 0 to 5, and the edited item's test adds 7. A row's arrange function both prepares the
// fixture and returns the complete argument list, because some rows name no game folder or a wrong
// one. The table looks for pieces of text, while the --verify test compares the whole output. The
// last test starts the program without arguments, which leads to the window instead.
struct ProgramCase {
  const char* what;
  std::function<std::vector<std::string>(CliFixture&)> arrange;
  int code;
  std::string out, err;  // held by standard output, standard error
};

// The arguments are taken by value, so the game folder is added to a copy and goes last.
std::vector<std::string> WithGame(std::vector<std::string> args, const CliFixture& f) {
  args.push_back("--game");
  args.push_back(f.game.str());
  return args;
}

TEST(QtProgram, EveryExitCode_WithoutADisplay) {
  const ProgramCase cases[] = {
      {"install", [](CliFixture& f) { return WithGame({"--install"}, f); }, 0,
       "The fighter 'Tora' was successfully installed!\n", ""},
      {"check", [](CliFixture&) { return std::vector<std::string>{"--check"}; }, 0,
       "Package checked: 0 errors", ""},
      {"version", [](CliFixture&) { return std::vector<std::string>{"--version"}; }, 0,
       "BNX Items Installer ", ""},
      {"help", [](CliFixture&) { return std::vector<std::string>{"--help"}; }, 0, "Exit codes:", ""},
      {"usage",
       [](CliFixture&) {
         return std::vector<std::string>{"--install", "--bogus"};
       },
       1, "", "Usage: Install [--game DIR]"},
      {"faulty package",
       [](CliFixture& f) {
         // Breaking the opening tag makes the package itself faulty. The game folder is still
         // valid, so code 2 can only come from the package.
         f.EditConfig("<Data>", "<Dta>");
         return WithGame({"--install"}, f);
       },
       2, "", "The tag Data cannot be found."},
      {"no game folder",
       [](CliFixture& f) {
         // The program's own folder exists but is no game folder, which tells this row apart from
         // a path that is not there.
         return std::vector<std::string>{"--install", "--game", f.program.str()};
       },
       3, "", "This path is not valid"},
      {"not installed", [](CliFixture& f) { return WithGame({"--uninstall"}, f); }, 3, "",
       "is not installed"},
      {"busy", [](CliFixture& f) { return WithGame({"--install"}, f); }, 4, "",
       "Another installer is at work"},
      {"table unreadable, nothing changed",
       [](CliFixture& f) {
         std::filesystem::remove(f.game.path() / "Data" / "Data.txt");
         // A folder in place of the table cannot be read as a file, and this holds for every user,
         // unlike taking away read permission.
         f.game.MakeFolder("Data/Data.txt");
         return WithGame({"--install"}, f);
       },
       5, "", "Data.txt"},
      {"a copy fails after another was made, which is taken back",
       [](CliFixture& f) {
         // A folder already stands where the file tora.sound is to be copied, so that copy must
         // fail.
         f.game.MakeFolder("sprite/tora/tora.sound");
         return WithGame({"--install"}, f);
       },
       5, "", "File: tora"},
  };
  for (const ProgramCase& c : cases) {
    CliFixture f;
    const std::vector<std::string> arguments = c.arrange(f);
    // Declared outside the if so that the lock outlives it and is still held while the program
    // runs.
    std::unique_ptr<FileLock> held;
    // The row's label is also the switch: renaming "busy" in the table would leave the lock
    // untaken.
    if (std::string(c.what) == "busy") {
      held = f.fs.TryLockFile(f.game.str() + "\\Data\\InstalledItems.lock");
    }
    const Ran ran = RunProgram(f, arguments);
    EXPECT_EQ(ran.code, c.code) << c.what << "\n" << ran.out << ran.err;
    EXPECT_NE(ran.out.find(c.out), std::string::npos) << c.what << "\n" << ran.out;
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << c.what << "\n" << ran.err;
    // An empty err asks for a silent standard error. The search above cannot show that, since an
    // empty text is found in any output.
    if (c.err.empty()) {
      EXPECT_EQ(ran.err, "") << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(f.program.path() / "config")) << c.what << ": settings were written";
  }
}

TEST(QtProgram, ListAndVerify_OnAnItemEditedAfterItsInstall) {
  CliFixture f;
  std::filesystem::remove(f.program.path() / "Files" / "tora" / "tora.sound");
  // The edit below needs an installed item, so a failed install ends the test here.
  ASSERT_EQ(RunProgram(f, WithGame({"--install"}, f)).code, 0);
  f.game.Write("sprite/tora/tora.sprite", "repainted by the player");
  const auto before = f.GameTree();

  const Ran list = RunProgram(f, WithGame({"--list"}, f));
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.err, "");
  // Paths at the start of a line have the platform's slash, while the entry quoted from the ledger
  // keeps its backslash.
  EXPECT_NE(list.out.find("Data/InstalledItems.txt:4: item: Tora\n"
                          "Data/InstalledItems.txt:5: entry: id: 3 file: data\\tora.dat\n"
                          "Data/Data.txt:3: in table: the entry of 'Tora', in the <object> section, id 3\n"),
            std::string::npos)
      << list.out;
  // The leading line break ties the match to the start of a line, and the total must follow the
  // sprite's line directly.
  EXPECT_NE(list.out.find("\nsprite/tora/tora.sprite: created: by 'Tora'\n"
                          "Items listed: 1 (1 journaled, 0 of older installers), 0 interrupted commands.\n"),
            std::string::npos)
      << list.out;

  const Ran verify = RunProgram(f, WithGame({"--verify"}, f));
  EXPECT_EQ(verify.code, 7) << verify.err;
  EXPECT_EQ(verify.err, "");
  EXPECT_EQ(verify.out,
            "Data/InstalledItems.txt:4: recorded: the record of 'Tora'\n"
            "Data/Data.txt:3: in table: the entry of 'Tora', in the <object> section, id 3\n"
            "data/tora.dat: unchanged: an uninstall deletes it\n"
            "sprite/tora/tora.sprite: changed: since 'Tora' installed it: an uninstall keeps it\n"
            "Items verified: 1; findings: 3 whole, 1 changed, 0 missing.\n");
  // One comparison after both runs covers --list and --verify together.
  EXPECT_EQ(f.GameTree(), before) << "--list or --verify changed the game folder";
}

TEST(QtProgram, WithoutArguments_OpensTheWindow) {
  // With no display to open it on, Qt says so: the program asked for one.
  CliFixture f;
  // The xcb platform needs an X display, so Qt fails at startup instead of drawing on some other
  // platform.
  const Ran ran = RunProgram(f, {}, {"QT_QPA_PLATFORM=xcb"});
  EXPECT_NE(ran.code, 0);
  EXPECT_NE(ran.err.find("could not connect to display"), std::string::npos) << ran.err;
}

}  // namespace
}  // namespace bnx::testing
