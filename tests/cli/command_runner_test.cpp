/*
 * Runs the installer's command line inside the test process on temporary folders and judges a run
 * by its exit code, the text caught in `out` and `err`, and the bytes of the game folder. Where a
 * run's effect matters, a test takes a snapshot after its own setup, runs, and compares a second
 * snapshot with it. Failures come from file systems that throw at a chosen write or delete and are
 * handed to CliFixture::Run in place of the real one. The plan's promise is checked by reading its
 * printed text back with ReadPlan and rebuilding the promised files with WithPlannedLines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "cli_fixture.hpp"
#include "core/errors.hpp"
#include "core/journal/journal.hpp"
#include "core/run/command_outcome.hpp"
#include "core/text/text_lines.hpp"
#include "forwarding_file_system.hpp"
#include "ui/cli/run_log.hpp"

namespace bnx::testing {
namespace {

// What --plan printed, read back: the files and folders it names, and per file the lines it gains.
struct PrintedPlan {
  std::set<std::string> files;    // created or replaced, Normal()
  std::set<std::string> folders;  // created, Normal() with a trailing "/"
  // What one file gains in one place: `after` counts the old lines that stay in front of the new
  // ones, so 0 puts them at the top. A file has a single `after`, so a second heading for the same
  // file would overwrite the first while its lines were still appended to `added`.
  struct Lines {
    std::size_t after = 0;
    std::vector<std::string> added;
    int emptyAtEnd = 0;
  };
  std::map<std::string, Lines> lines;  // by Normal() path
};

PrintedPlan ReadPlan(const std::string& output) {
  PrintedPlan plan;
  std::string current;
  for (const std::string& line : OutputLines(output)) {
    const auto after = [&](const std::string& prefix) { return line.substr(prefix.size()); };
    if (line.starts_with("File created: ") || line.starts_with("File replaced: ")) {
      // The rest of the line is taken as the name, so a note after it, such as "(written by the
      // installed item 'Tora')", would become part of the name. The test that reads plans back
      // therefore starts from a folder without installed items.
      plan.files.insert(
          Normal(after(line.starts_with("File created: ") ? "File created: " : "File replaced: ")));
    } else if (line.starts_with("Folder created: ")) {
      plan.folders.insert(Normal(after("Folder created: ")) + "/");
    } else if (const std::size_t at = line.find(", after line ");
               at != std::string::npos && line.ends_with(":")) {
      current = Normal(line.substr(0, at));
      // 13 is the length of ", after line ", and stoul stops at the colon: "3:" gives 3.
      plan.lines[current].after = std::stoul(line.substr(at + 13));
    } else if (line.starts_with("+ ")) {
      plan.lines[current].added.push_back(after("+ "));
    } else if (const std::size_t end = line.find(", at its end: + 1 empty line"); end != std::string::npos) {
      plan.lines[Normal(line.substr(0, end))].emptyAtEnd = 1;
    }
  }
  return plan;
}

// Gives the lines that end with CR LF; text after the last line end is dropped, so "a\r\nb" gives
// only "a". JoinCrLf ends each line again, and the two restore a text exactly when it ends with CR
// LF, as the table written by the fixture does.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(text.substr(start, at - start));
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The bytes a file holds once the planned lines are in: inserted after their line, the empty lines at
// the end added.
std::string WithPlannedLines(const std::string& before, const PrintedPlan::Lines& planned) {
  std::vector<std::string> lines = SplitCrLf(before);
  // `after` must not exceed the number of lines, or the iterator leaves the vector. With the
  // fixture's table of four lines, 3 would put the new ones just before <object_end>; for a file
  // that does not exist yet only 0 is possible.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(planned.after), planned.added.begin(),
               planned.added.end());
  for (int i = 0; i < planned.emptyAtEnd; ++i) lines.emplace_back();
  return JoinCrLf(lines);
}

// Compares two independent accounts of the same install: what the plan printed, and what differs
// between the snapshots before and after the real run. The plan runs first and must leave no
// trace, otherwise the install would start from another folder than the one planned.
TEST(CommandLineRun, Plan_ListsExactlyTheFilesAndLinesTheInstallThenWrites) {
  CliFixture f;
  f.game.MakeFolder("data");
  // A file already at the script's destination makes the install replace something as well as
  // create files.
  f.game.Write("data/tora.dat", "an older Tora");
  const auto before = f.GameTree();

  ASSERT_EQ(f.Run({"--plan", "--game", f.game.str()}), 0) << f.err.str();
  EXPECT_EQ(f.GameTree(), before) << "the plan changed the game folder";
  // Asked separately because GameTree leaves the lock file out, so the comparison above cannot
  // notice it.
  EXPECT_FALSE(f.game.Has("Data/InstalledItems.lock")) << "the plan took the lock";
  EXPECT_EQ(f.settings.writes, 0);
  const std::string planText = f.out.str();
  const PrintedPlan plan = ReadPlan(planText);
  // The table holds the ids 1 and 2, so the fighter gets 3.
  EXPECT_NE(planText.find("Id: 3\n"), std::string::npos) << planText;

  ASSERT_EQ(f.Run({"--install", "--game", f.game.str()}), 0) << f.err.str();
  const auto after = f.GameTree();
  std::set<std::string> written, madeFolders;
  bool journalWritten = false;
  for (const auto& [path, bytes] : after) {
    const auto was = before.find(path);
    // A path counts as written when it is new or its bytes differ; one that is there with the same
    // bytes was not touched as far as the plan is concerned.
    if (was != before.end() && was->second == bytes) continue;
    // The journal's own files are the installer's bookkeeping: the plan sums them up in one line.
    if (Normal(path).starts_with("data/installeditems.journal/")) {
      journalWritten = true;
      continue;
    }
    (path.ends_with("/") ? madeFolders : written).insert(Normal(path));
  }
  EXPECT_TRUE(journalWritten);
  EXPECT_NE(planText.find("\nJournal: the installer's record of these changes, in "), std::string::npos)
      << planText;
  // Both sides went through Normal, so the plan may print the system's separator and the disk's
  // case without failing here.
  EXPECT_EQ(plan.files, written);
  EXPECT_EQ(plan.folders, madeFolders);

  ASSERT_TRUE(plan.lines.count("data/data.txt")) << f.out.str();
  // The expected bytes come from the table as it was plus the lines the plan printed, so a line
  // put in the wrong place or an empty line too many fails the test.
  EXPECT_EQ(f.game.Read("Data/Data.txt"),
            WithPlannedLines(before.at("Data/Data.txt"), plan.lines.at("data/data.txt")));
  ASSERT_TRUE(plan.lines.count("data/installeditems.txt")) << f.out.str();
  // The list of installed items does not exist before the first install, so its whole content must
  // be in the plan, starting from an empty text.
  EXPECT_EQ(f.game.Read("Data/InstalledItems.txt"),
            WithPlannedLines("", plan.lines.at("data/installeditems.txt")));
}

// The destinations in the script and the names on the disk may differ in case. The plan and the
// check must both print the name found on the disk, joined with the system's separator.
TEST(CommandLineRun, PlanAndFindings_NameFilesAsTheyAreSpeltOnTheDisk_InOneSeparatorStyle) {
  CliFixture f;
  // The game's own spelling, as a Linux copy of the game may have it.
  // Each by way of another name: Windows may take a rename that changes only the case for no change.
  std::filesystem::rename(f.game.path() / "Data" / "Data.txt", f.game.path() / "Data" / "table.tmp");
  std::filesystem::rename(f.game.path() / "Data" / "table.tmp", f.game.path() / "Data" / "data.txt");
  std::filesystem::rename(f.game.path() / "Data", f.game.path() / "folder.tmp");
  std::filesystem::rename(f.game.path() / "folder.tmp", f.game.path() / "data");
  f.game.Write("data/tora.dat", "an older Tora");
  const std::string sep(1, CliFixture::kSeparator);
  const char other = CliFixture::kSeparator == '/' ? '\\' : '/';

  ASSERT_EQ(f.Run({"--plan", "--game", f.game.str()}), 0) << f.err.str();
  EXPECT_NE(f.out.str().find("File replaced: data" + sep + "data.txt\n"), std::string::npos) << f.out.str();
  EXPECT_EQ(f.out.str().find("Data.txt"), std::string::npos) << f.out.str();

  ASSERT_EQ(f.Run({"--check", "--game", f.game.str()}), 0) << f.out.str();
  const std::size_t replaces = f.out.str().find("the install replaces ");
  ASSERT_NE(replaces, std::string::npos) << f.out.str();
  const std::string line = f.out.str().substr(replaces, f.out.str().find('\n', replaces) - replaces);
  EXPECT_TRUE(line.ends_with("data" + sep + "tora.dat")) << line;
  // The search begins at the game folder's own name, so only the part below it is held to one
  // separator style, not the way to the temporary folder.
  EXPECT_EQ(line.find(other, line.find(f.game.path().filename().string())), std::string::npos) << line;
}

#if !defined(_WIN32)
// On POSIX systems a backslash is an ordinary character of a name, while the program takes it for
// a separator, as the paths joined with one in other tests show. The folder has the markers and a
// table, so the backslash is what is left to refuse it for, and the message must say so.
TEST(CommandLineRun, AGameFolderWithABackslashInItsName_IsNamedAsTheCause) {
  TempFolder root;
  const std::filesystem::path odd = root.path() / "my\\game";
  std::filesystem::create_directories(odd);
  for (const char* marker : {"bg", "sprite", "Data"}) std::filesystem::create_directory(odd / marker);
  WriteBytes(odd / "Data" / "Data.txt", "<object>\r\nid: 1\r\n<object_end>\r\n");
  CliFixture f;
  EXPECT_EQ(f.Run({"--install", "--game", odd.string()}), 3);
  EXPECT_NE(f.err.str().find("has a backslash"), std::string::npos) << f.err.str();
  EXPECT_FALSE(std::filesystem::exists(odd / "Data" / "InstalledItems.txt"));
}
#endif

TEST(CommandLineRun, Plan_NamesTheInstalledItemWhoseFileItReplaces) {
  CliFixture f;
  ASSERT_EQ(f.Run({"--install", "--game", f.game.str()}), 0) << f.err.str();
  // The new name makes the package a different item while 'Tora' stays installed. EditConfig
  // replaces the first match, and a text that is not found makes std::string::replace throw, so a
  // setup that no longer fits the fixture fails loudly.
  f.EditConfig("Tora\r\n</Name>", "Tora Two\r\n</Name>");  // another item on the same files

  ASSERT_EQ(f.Run({"--plan", "--game", f.game.str()}), 0) << f.err.str();
  // Named as it is spelt on the disk: the fixture's game folder has Data.
  const std::string tora = std::string("Data") + CliFixture::kSeparator + "tora.dat";
  EXPECT_NE(f.out.str().find("File replaced: " + tora + " (written by the installed item 'Tora')\n"),
            std::string::npos)
      << f.out.str();

  // Once the player has changed it, the file is nobody's install any more.
  f.game.Write("Data/tora.dat", "edited by the player");
  ASSERT_EQ(f.Run({"--plan", "--game", f.game.str()}), 0) << f.err.str();
  EXPECT_NE(f.out.str().find("File replaced: " + tora + "\n"), std::string::npos) << f.out.str();
}

// Fails the whole-file writes of one file before anything is put in place, as a full disk would.
class FailingTable final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  // The name is compared through Normal because the path may arrive in either case and with either
  // separator. Other files go to FileSystem's own PrepareWrite, named explicitly, so a version in
  // the forwarding class is not used for them.
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override {
    if (Normal(path).ends_with("data/data.txt")) throw RuntimeError("No space left to write " + path + ".");
    return FileSystem::PrepareWrite(path, std::move(pieces));
  }
};

// One row of EveryExitCode. `arrange` runs before the snapshot, so what it writes into the game
// folder is not counted as a change. `gameUnchanged` is compared both ways: false demands that the
// run did change something.
struct ExitCase {
  const char* what;
  std::function<std::vector<std::string>(CliFixture&)> arrange;  // sets up, returns the arguments
  int code;
  std::string err;     // standard error holds it
  bool gameUnchanged;  // the game folder is as it was before the run
  bool failingTable = false;
};

std::vector<std::string> Args(std::initializer_list<std::string> head, const CliFixture& f) {
  std::vector<std::string> args(head);
  args.push_back("--game");
  args.push_back(f.game.str());
  return args;
}

// Goes through the exit codes 0 to 5: success, faulty arguments, a faulty package, a game folder
// or item the command does not apply to, a folder in use, and a run that failed but was undone.
// Code 6, for changes that could not be undone, needs a failing delete and has its own test below.
// Each case gets a fresh fixture, so the order of the rows does not matter.
TEST(CommandLineRun, EveryExitCode) {
  const ExitCase cases[] = {
      {"install", [](CliFixture& f) { return Args({"--install"}, f); }, 0, "", false},
      {"unknown argument", [](CliFixture&) { return std::vector<std::string>{"--instal"}; }, 1,
       "Usage: Install", true},
      {"no command", [](CliFixture& f) { return Args({"--quiet"}, f); }, 1, "no command given", true},
      {"package without Data",
       [](CliFixture& f) {
         f.EditConfig("<Data>", "<Dta>");
         return Args({"--install"}, f);
       },
       2, "The tag Data cannot be found.", true},
      {"no Config.dat",
       [](CliFixture& f) {
         std::filesystem::remove(f.program.path() / "Files" / "Config.dat");
         return Args({"--install"}, f);
       },
       2, "'config.dat' does not exist", true},
      {"script line leaving the folder",
       [](CliFixture& f) {
         // The same path stands in <Data> too; the "tora" of the following line ties the match to
         // the line in <Install>.
         f.EditConfig("data\\tora.dat\r\ntora", "..\\tora.dat\r\ntora");
         return Args({"--install"}, f);
       },
       2, "leads out of its folder", true},
      {"a source that is not in the package: no empty folder is made",
       [](CliFixture& f) {
         // The line before it, for tora.dat, could be copied, yet the tree must stay as it was: a
         // missing source is found before the first copy or the copy is taken back.
         f.EditConfig("tora , sprite\\tora", "/etc/hostname , data\\hostname.dat");
         return Args({"--install"}, f);
       },
       2, "Error: Path not found\nFile: /etc/hostname\nDestination: data\\hostname.dat", true},
      {"faulty package checked",
       [](CliFixture& f) {
         // The check reports findings on standard output, so this row looks at the exit code;
         // Check_PrintsFindingsAsEditorsReadThem reads the text.
         f.EditConfig("<Type>\r\n0", "<Type>\r\nseven");
         return std::vector<std::string>{"--check"};
       },
       2, "", true},
      {"no game folder given or found", [](CliFixture&) { return std::vector<std::string>{"--install"}; }, 3,
       "No game folder was found", true},
      {"not a game folder",
       [](CliFixture& f) {
         // The program's folder exists but has none of the markers bg, sprite and Data, which
         // tells this case apart from a folder that is missing.
         return std::vector<std::string>{"--install", "--game", f.program.str()};
       },
       3, "This path is not valid: it is not a folder of Brawlnix.", true},
      {"a game folder that does not exist",
       [](CliFixture& f) {
         return std::vector<std::string>{"--install", "--game", f.game.str() + "\\nonexistent"};
       },
       3, "nonexistent does not exist.", true},
      {"a game folder that is a file",
       [](CliFixture& f) {
         // Joined with a backslash on each system: on Linux too the program must find the file
         // behind it in order to say that it is a file.
         return std::vector<std::string>{"--check", "--game", f.game.str() + "\\Data\\Data.txt"};
       },
       3, "is a file, not a folder.", true},
      {"not installed", [](CliFixture& f) { return Args({"--uninstall"}, f); }, 3,
       "The item 'Tora' is not installed in this game folder.", true},
      {"already installed",
       [](CliFixture& f) {
         // A list written by hand: two heading lines, the separator, then the item's name and its
         // id line. That is enough for the name 'Tora' to count as installed without a real
         // install, and so without a journal.
         f.game.Write("Data/InstalledItems.txt", "head\r\nhead\r\n<-------------->\r\nTora\r\nid: 9\r\n\r\n");
         return Args({"--install"}, f);
       },
       3, "The item 'Tora' is already installed in this game folder", true},
      {"plan of an installed item",
       [](CliFixture& f) {
         f.game.Write("Data/InstalledItems.txt", "head\r\nhead\r\n<-------------->\r\nTora\r\nid: 9\r\n\r\n");
         return Args({"--plan"}, f);
       },
       3, "already installed", true},
      {"busy", [](CliFixture& f) { return Args({"--install"}, f); }, 4, "Another installer is at work", true},
      {"table not written, nothing copied",
       [](CliFixture& f) {
         // Takes out both copy lines, so the table is written with no copies before it and there
         // is nothing to take back. The next row keeps the copies and must end with the same tree.
         f.EditConfig("tora.dat , data\\tora.dat\r\ntora , sprite\\tora", "");
         return Args({"--install"}, f);
       },
       5, "No space left to write", true, true},
      // The copies are taken back before the failure is reported.
      {"table not written after the copies", [](CliFixture& f) { return Args({"--install"}, f); }, 5,
       "No space left to write", true, true},
  };
  for (const ExitCase& c : cases) {
    CliFixture f;
    const std::vector<std::string> arguments = c.arrange(f);
    // Taken after `arrange` and before the lock below, whose file GameTree leaves out anyway.
    const auto before = f.GameTree();
    std::unique_ptr<FileLock> held;
    if (std::string(c.what) == "busy") {
      // The lock is held until the end of this round, so the run meets a folder in use. It is
      // taken through the same file system class that the run uses.
      held = f.fs.TryLockFile(f.game.str() + "\\Data\\InstalledItems.lock");
    }
    FailingTable failing(f.fs);
    EXPECT_EQ(f.Run(arguments, c.failingTable ? &failing : nullptr), c.code) << c.what << "\n" << f.err.str();
    EXPECT_NE(f.err.str().find(c.err), std::string::npos) << c.what << "\n" << f.err.str();
    EXPECT_EQ(f.GameTree() == before, c.gameUnchanged) << c.what;
    // A folder given with --game, valid or not, must not become the remembered one.
    EXPECT_EQ(f.settings.writes, 0) << c.what << ": the remembered folder was written";
  }
}

// The result file is examined before the command begins: if it exists, nothing is installed,
// nothing is uninstalled, and its old bytes stay. The third row shows that the uninstall keeps the
// same order.
TEST(CommandLineRun, ResultFileThatExists_IsRefusedBeforeAnyChange) {
  const struct Case {
    const char* what;
    const char* command;
    bool exists;
    int code;
  } cases[] = {
      {"a new file gets the result", "--install", false, 0},
      {"an existing file: the install does not start", "--install", true, 1},
      {"an existing file: the uninstall does not start", "--uninstall", true, 1},
  };
  for (const Case& c : cases) {
    CliFixture f;
    if (std::string(c.command) == "--uninstall") {
      // Without an installed item the uninstall would be refused for that reason and prove nothing
      // about the result file.
      ASSERT_EQ(f.Run(Args({"--install"}, f)), 0);
    }
    const std::string result = f.program.str() + "\\result.txt";
    if (c.exists) f.program.Write("result.txt", "older");
    int written = 0;
    // Stands for the machine's writer and counts its calls without making a file, so the test sees
    // that the path arrives as it was given and that a refused run does not call it.
    f.writeResult = [&](const std::string& file, const std::string&) {
      EXPECT_EQ(file, result);
      ++written;
      return true;
    };
    const auto before = f.GameTree();
    EXPECT_EQ(f.Run(Args({c.command, "--result", result}, f)), c.code) << c.what << "\n" << f.err.str();
    // `exists` serves as the expected answer: with an older result file the tree must be equal,
    // with a new one it must differ.
    EXPECT_EQ(f.GameTree() == before, c.exists) << c.what;
    EXPECT_EQ(written, c.exists ? 0 : 1) << c.what;
    if (c.exists) {
      EXPECT_NE(f.err.str().find("already exists"), std::string::npos) << c.what << "\n" << f.err.str();
      EXPECT_NE(f.err.str().find("Nothing was changed."), std::string::npos) << c.what;
      EXPECT_EQ(f.program.Read("result.txt"), "older") << c.what;
    }
  }
}

// The table cannot be written, and the copies made before cannot be deleted again either.
class FailingTableAndDeletes final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override {
    if (Normal(path).ends_with("data/data.txt")) throw RuntimeError("No space left to write " + path + ".");
    return FileSystem::PrepareWrite(path, std::move(pieces));
  }
  void DeleteFile(const std::string& path) override {
    // The journal's files may still be deleted, so it is the copies in the game folder that cannot
    // be taken back.
    if (Normal(path).find("installeditems.journal") == std::string::npos) {
      throw RuntimeError("Cannot delete the file " + path + ".");
    }
    ForwardingFileSystem::DeleteFile(path);
  }
};

// The table fails after the copies, and the undo fails too. The run must then end with 6 and list
// what it left, so that the player can clear it up by hand.
TEST(CommandLineRun, FailureAfterTheCopiesThatCannotBeTakenBack_TellsWhatIsLeft) {
  CliFixture f;
  FailingTableAndDeletes failing(f.fs);
  ASSERT_EQ(f.Run({"--install", "--game", f.game.str()}, &failing), 6);
  // Cut at the heading because the message of the failed write holds the table's path, and the
  // last check must not find Data.txt there. A missing heading makes substr throw, which fails the
  // test as well.
  const std::string err = f.err.str().substr(f.err.str().find("Left changed in the game folder:"));
  // Names are searched in pieces, so the check does not depend on the separator between folder and
  // file.
  for (const char* left : {"File created: Data", "tora.dat", "Folder created: sprite", "tora.sound"}) {
    EXPECT_NE(err.find(left), std::string::npos) << left << "\n" << err;
  }
  EXPECT_EQ(err.find("Data.txt"), std::string::npos) << "the table is as it was\n" << err;
}

TEST(CommandLineRun, FailureThatPutEverythingBack_ExitsFive_AndListsNothingLeft) {
  // Each run fails after changes that it then undid: what counts is the folder against what it was
  // before, not the steps that undid them.
  const struct Case {
    const char* what;
    const char* command;
    std::function<void(CliFixture&)> arrange;
    bool failingTable;
    // Rows that say nothing about the code expect 5; the plan, which fails on its package and not
    // on a write, sets 2.
    int code = 5;
  } cases[] = {
      {"an uninstall whose table cannot be written: its files went into the trash and back", "--uninstall",
       [](CliFixture& f) { ASSERT_EQ(f.Run(Args({"--install"}, f)), 0) << f.err.str(); }, true},
      {"an install that replaced a game file, then could not write the table", "--install",
       [](CliFixture& f) { f.game.Write("Data/tora.dat", "the game's own"); }, true},
      {"a plan whose copy fails", "--plan",
       [](CliFixture& f) { std::filesystem::remove(f.program.path() / "Files" / "tora.dat"); }, false, 2},
  };
  for (const Case& c : cases) {
    CliFixture f;
    c.arrange(f);
    const auto before = f.GameTree();
    FailingTable failing(f.fs);
    EXPECT_EQ(f.Run(Args({c.command}, f), c.failingTable ? &failing : nullptr), c.code) << c.what << "\n"
                                                                                        << f.err.str();
    EXPECT_EQ(f.err.str().find("Left changed"), std::string::npos) << c.what << "\n" << f.err.str();
    EXPECT_EQ(f.GameTree(), before) << c.what;
  }
}

// Without --game the folder comes from the settings, under the key set here. Both commands must
// use it and leave the settings alone; the uninstall also relies on the install before it having
// gone to that same folder.
TEST(CommandLineRun, RememberedFolder_IsUsedAndNeverWritten) {
  CliFixture f;
  f.settings.values[{"bnxItemsInstaller", "bnxpath", "1"}] = f.game.str();
  ASSERT_EQ(f.Run({"--install"}), 0) << f.err.str();
  EXPECT_NE(f.out.str().find("The fighter 'Tora' was successfully installed!"), std::string::npos);
  EXPECT_EQ(f.settings.writes, 0);
  ASSERT_EQ(f.Run({"--uninstall"}), 0) << f.err.str();
  EXPECT_NE(f.out.str().find("The fighter 'Tora' was successfuly Uninstalled."), std::string::npos);
  EXPECT_EQ(f.settings.writes, 0);
}

// Builds the Machine by hand because CliFixture::Run passes no folders to search. The game lies
// one level below the root that is given, so the run has to look through the root's sub-folders,
// and what it finds must not be stored as the remembered folder.
TEST(CommandLineRun, FirstRunDetection_FindsTheGameWhenNothingIsRemembered) {
  CliFixture f;
  TempFolder roots;
  for (const char* marker : {"bg", "sprite", "data"}) roots.MakeFolder(std::string("BNX_v1.9/") + marker);
  roots.Write("BNX_v1.9/data/data.txt", "<object>\r\nid: 1\r\n<object_end>\r\n");
  const ParsedArguments parsed = ParseArguments({"--plan"}, false);
  cli::Machine machine{f.fs,
                       f.settings,
                       {roots.str() + (CliFixture::kSeparator == '/' ? "/" : "\\")},
                       f.program.str(),
                       {},
                       f.out,
                       f.err,
                       CliFixture::kSeparator};
  ASSERT_EQ(cli::RunCommandLine(*parsed.request, machine), 0) << f.err.str();
  EXPECT_NE(f.out.str().find("Game folder: " + roots.str()), std::string::npos) << f.out.str();
  EXPECT_EQ(f.settings.writes, 0);
}

// The second install is refused with 3, which shows that --quiet silences standard output but not
// the error. Run empties both streams first, so each check sees its own run alone.
TEST(CommandLineRun, Quiet_PrintsNothingButErrors) {
  CliFixture f;
  ASSERT_EQ(f.Run({"--install", "--quiet", "--game", f.game.str()}), 0);
  EXPECT_EQ(f.out.str(), "");
  EXPECT_EQ(f.Run({"--install", "--quiet", "--game", f.game.str()}), 3);
  EXPECT_EQ(f.out.str(), "");
  EXPECT_NE(f.err.str().find("already installed"), std::string::npos);
}

// Both runs name the same log file, so the second must add to it and not start it anew. The text
// is cut at the two command lines to see that each change stands under the run that made it.
TEST(CommandLineRun, Log_AppendsEachRunWithWhatItChanged) {
  CliFixture f;
  const std::string log = (f.program.path() / "run.log").string();
  ASSERT_EQ(f.Run({"--install", "--game", f.game.str(), "--log", log}), 0);
  ASSERT_EQ(f.Run({"--uninstall", "--game", f.game.str(), "--log", log}), 0);
  const std::string text = ReadBytes(log);
  const std::string end = CliFixture::kSeparator == '\\' ? "\r\n" : "\n";  // the system's line end
  // The line end right after the command finds the line that holds the command last, not a mention
  // of it in the middle of another line.
  const std::size_t install = text.find(" --install" + end);
  const std::size_t uninstall = text.find(" --uninstall" + end);
  ASSERT_NE(install, std::string::npos) << text;
  ASSERT_NE(uninstall, std::string::npos) << text;
  EXPECT_LT(install, uninstall);
  const std::string first = text.substr(install, uninstall - install);
  const std::string second = text.substr(uninstall);
  for (const std::string& expected :
       {"Game folder: " + f.game.str(), std::string("File created: Data"),
        std::string("+ id: 3 file: data\\tora.dat"), std::string("Result: 0")}) {
    EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // Lines taken out of the table and of the list of installed items are logged with "- ", the
  // counterpart of the "+ " the install logs.
  EXPECT_NE(second.find("- id: 3 file: data\\tora.dat"), std::string::npos) << text;
  EXPECT_NE(second.find("- Tora"), std::string::npos) << text;
}

// The install replaces a file of the game and makes a new folder, so the uninstall has one file to
// restore and one folder to remove, which are logged in different ways.
TEST(CommandLineRun, Log_NamesEveryFileTakenAwayOrRestored_OneLineEach) {
  CliFixture f;
  f.game.Write("Data/tora.dat", "the game's own");
  const std::string log = (f.program.path() / "run.log").string();
  ASSERT_EQ(f.Run({"--install", "--game", f.game.str(), "--log", log}), 0) << f.err.str();
  ASSERT_EQ(f.Run({"--uninstall", "--game", f.game.str(), "--log", log}), 0) << f.err.str();
  const std::string text = ReadBytes(log);
  const std::string second = text.substr(text.find(" --uninstall"));
  const std::string sep(1, CliFixture::kSeparator);
  const std::string tora = "Data" + sep + "tora.dat";
  // The replaced file gets its old bytes back: one line, no deletion before it.
  EXPECT_NE(second.find("File restored: " + tora), std::string::npos) << second;
  EXPECT_EQ(second.find("File deleted: " + tora), std::string::npos) << second;
  // The folder the install made goes whole, and each of its files is named.
  for (const std::string& gone : {"File deleted: sprite" + sep + "tora" + sep + "tora.sprite",
                                  "File deleted: sprite" + sep + "tora" + sep + "tora.sound",
                                  "Folder removed: sprite" + sep + "tora"}) {
    EXPECT_NE(second.find(gone), std::string::npos) << gone << "\n" << second;
  }
#if defined(_WIN32)
  // Every line ends as Windows' text files end theirs.
  EXPECT_EQ(ReplaceAll(text, "\r\n", "").find('\n'), std::string::npos) << text;
#else
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
#endif
}

// Every entry of the log stays one line, whatever a name it tells holds.
TEST(CommandLineRun, Log_WritesALineEndInsideAnEntryAsItsName) {
  CliFixture f;
  const std::string file = (f.program.path() / "run.log").string();
  {
    // The log lives in this block only, so the file is read after it has been destroyed. It is
    // driven directly, without a run, so that a name with line ends can be logged on any system.
    cli::RunLog log(file, "\n");
    log.Add("File created: sprite/tora/two\nlines\r.sound");
    log.Finish("--install", "Result: 0");
  }
  const std::string text = ReadBytes(file);
  EXPECT_NE(text.find("File created: sprite/tora/two<LF>lines<CR>.sound\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
}

#if !defined(_WIN32)
// A folder line copies every file of its folder, and the journal cannot record a name that holds a line
// end: such a package is refused before anything is written, and --check names the line.
TEST(CommandLineRun, AFolderLineCopyingAFileWithALineEndInItsNameIsRefusedBeforeAnyChange) {
  CliFixture f;
  f.program.Write("Files/tora/two\nlines.sound", "a name with a line end");
  // SnapshotTree is used instead of GameTree, which leaves out the lock file: the refusal has to
  // come before even that file is made.
  const auto before = SnapshotTree(f.game.path());
  EXPECT_EQ(f.Run({"--install", "--game", f.game.str()}), kExitPackageFault) << f.err.str();
  EXPECT_NE(f.err.str().find("control character"), std::string::npos) << f.err.str();
  EXPECT_EQ(SnapshotTree(f.game.path()), before);
  f.out.str("");
  EXPECT_EQ(f.Run({"--check"}), kExitPackageFault);
  EXPECT_NE(f.out.str().find("a file it copies has a control character in its name"), std::string::npos)
      << f.out.str();
}
#endif

TEST(CommandLineRun, Log_NamesTheGameFolderFromTheRoot_WhenItWasGivenRelative) {
  CliFixture f;
  const std::string log = (f.program.path() / "run.log").string();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(f.game.path().parent_path());
  const int code = f.Run({"--install", "--game", f.game.path().filename().string(), "--log", log});
  // The working folder belongs to the whole process, so it is put back before the first ASSERT,
  // which would otherwise leave the test early and run later tests from the wrong folder.
  std::filesystem::current_path(before);
  ASSERT_EQ(code, 0) << f.err.str();
  const std::string full = std::filesystem::absolute(f.game.path()).lexically_normal().string();
  EXPECT_NE(ReadBytes(log).find("Game folder: " + full + (CliFixture::kSeparator == '\\' ? "\r\n" : "\n")),
            std::string::npos)
      << ReadBytes(log);
}

TEST(CommandLineRun, Log_TellsWhatItPutBackOfAnEarlierRunApart) {
  CliFixture f;
  // Another item's install that an earlier run left half done: one file copied, no record yet.
  f.game.Write("Data/left.dat", "half an install");
  JournalEntry entry;
  entry.name = "Other";
  entry.entry = "id: 9 other";
  JournalFile file;
  file.path = "Data\\left.dat";
  // The digest matches the bytes on the disk, as after a copy that went through, so the journal
  // describes the file as that install left it.
  file.written = DigestOf("half an install");
  entry.files.push_back(file);
  Journal(f.fs, f.game.str()).Write(entry);
  const std::string log = (f.program.path() / "run.log").string();

  ASSERT_EQ(f.Run({"--install", "--game", f.game.str(), "--log", log}), 0) << f.err.str();

  EXPECT_FALSE(f.game.Has("Data/left.dat"));
  const std::string text = ReadBytes(log);
  const std::string sep(1, CliFixture::kSeparator);
  EXPECT_NE(
      text.find("Put back first, left unfinished by an earlier run: File deleted: Data" + sep + "left.dat"),
      std::string::npos)
      << text;
  // This run's own changes are indented and lack the words "Put back first", so a reader can tell
  // the two kinds apart.
  EXPECT_NE(text.find("  File created: Data" + sep + "tora.dat"), std::string::npos) << text;
}

TEST(CommandLineRun, Package_IsTakenFromTheFolderGiven) {
  CliFixture f;
  TempFolder elsewhere;
  std::filesystem::rename(f.program.path() / "Files", elsewhere.path() / "Files");
  // The package has been moved away from beside the program, so the run without --package must
  // fail. This shows that the success below comes from the folder given.
  EXPECT_EQ(f.Run({"--install", "--game", f.game.str()}), 2);
  ASSERT_EQ(f.Run({"--install", "--game", f.game.str(), "--package", elsewhere.str()}), 0) << f.err.str();
  EXPECT_TRUE(f.game.Has("Data/tora.dat"));
}

TEST(CommandLineRun, Check_PrintsFindingsAsEditorsReadThem) {
  CliFixture f;
  f.EditConfig("<Type>\r\n0", "<Type>\r\nseven");
  ASSERT_EQ(f.Run({"--check"}), 2);
  const std::string expected =
      std::string("Files") + CliFixture::kSeparator + "Config.dat:14: error: the type is 'seven'";
  EXPECT_NE(f.out.str().find(expected), std::string::npos) << f.out.str();
  EXPECT_NE(f.out.str().find("Package checked: 1 error, 0 warnings.\n"), std::string::npos) << f.out.str();
}

TEST(CommandLineRun, HelpAndUsage_NameTheProgramAsItWasStarted) {
  CliFixture f;
  cli::Machine machine{f.fs, f.settings, {}, f.program.str(), {}, f.out, f.err, CliFixture::kSeparator};
  machine.programName = "bnx-items-installer";
  ASSERT_EQ(cli::RunCommandLine(*ParseArguments({"--help"}, false).request, machine), 0);
  EXPECT_NE(f.out.str().find("Usage: bnx-items-installer [--game DIR]"), std::string::npos) << f.out.str();
  EXPECT_NE(f.out.str().find("       bnx-items-installer --help | --version"), std::string::npos)
      << f.out.str();
  // "Install" is the name printed when none is set, as the usage text in EveryExitCode shows, so
  // it must not slip in beside the given one.
  EXPECT_EQ(f.out.str().find("Install "), std::string::npos) << f.out.str();
  std::ostringstream err;
  EXPECT_EQ(cli::RefuseArguments(ParseArguments({"--instal"}, false), false, err, "bnx-items-installer"), 1);
  // rfind with position 0 can match at the start alone, so this asks whether the text begins with
  // the program's name.
  EXPECT_EQ(err.str().rfind("bnx-items-installer: ", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("Usage: bnx-items-installer "), std::string::npos) << err.str();
}

TEST(CommandLineRun, Check_ExitsZeroOnWarningsAlone_AndTheInstallDoesWhatTheyTell) {
  // Each warning says what the install will do, and the install does it.
  const struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* warning;
  } cases[] = {
      {"a type the game does not know", "<Type>\r\n0", "<Type>\r\n7", "is read as 7"},
      {"a type with blanks", "<Type>\r\n0", "<Type>\r\n 0 ", "is read as 0 (a fighter)"},
      {"a file no line copies", "tora , sprite\\tora", "tora.dat , data\\tora.dat", "no line"},
  };
  for (const Case& c : cases) {
    CliFixture f;
    f.EditConfig(c.from, c.to);
    EXPECT_EQ(f.Run({"--check"}), 0) << c.what << "\n" << f.out.str();
    EXPECT_NE(f.out.str().find(c.warning), std::string::npos) << c.what << "\n" << f.out.str();
    EXPECT_NE(f.out.str().find("Package checked: 0 errors, "), std::string::npos) << c.what;
    EXPECT_EQ(f.Run({"--install", "--game", f.game.str()}), 0) << c.what << "\n" << f.err.str();
  }
}

}  // namespace
}  // namespace bnx::testing

namespace bnx::testing {
namespace {

// An install killed at its ledger's write, as a kill leaves it: copies made, a game file replaced, the
// journal's entry unfinished, nothing put back.
struct KilledAtTheLedger : ForwardingFileSystem {
  using ForwardingFileSystem::ForwardingFileSystem;
  // Not derived from std::exception, so a handler for ordinary errors, which would start the undo,
  // does not catch it.
  struct Killed {};
  void WriteFile(const std::string& path, std::string_view bytes) override {
    // Copies and the table are written before the list of installed items, so stopping here leaves
    // the game folder changed and the item unlisted.
    if (path.ends_with("InstalledItems.txt")) throw Killed{};
    ForwardingFileSystem::WriteFile(path, bytes);
  }
};

// Every line of `text` but those that hold `leaving`.
std::string Without(const std::string& text, const std::string& leaving) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further line feed, find gives npos and the minimum falls back to the last
    // character: for "a\nb" at 2 the end is 3, so a last line without a line end is taken whole.
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string line = text.substr(at, end - at);
    if (line.find(leaving) == std::string::npos) kept += line;
    at = end;
  }
  return kept;
}

// Records the plan and the check of the untouched folder, cuts an install short, and expects the
// same texts again with just the notice added. Then it shows the two ways of repair: an uninstall
// and an install both put the folder back before they do their own work. The steps build on each
// other, as each cut starts from the folder that the step before restored.
TEST(CommandLineRun, AnInstallCutShortInTheFolderGivenIsPutBackBeforeEveryCommand) {
  CliFixture f;
  f.game.MakeFolder("data");
  f.game.Write("data/tora.dat", "an older Tora");
  const auto before = f.GameTree();
  ASSERT_EQ(f.Run({"--plan", "--game", f.game.str()}), 0) << f.err.str();
  const std::string cleanPlan = f.out.str();
  ASSERT_EQ(f.Run({"--check", "--game", f.game.str()}), 0) << f.err.str();
  const std::string cleanCheck = f.out.str();
  auto cutShort = [&] {
    KilledAtTheLedger killing(f.fs);
    f.Run({"--install", "--game", f.game.str()}, &killing);
    // Makes sure that the cut left something to put back; otherwise the checks below would pass on
    // an untouched folder.
    ASSERT_NE(f.GameTree(), before);
  };
  const std::string notice = "The install of 'Tora' that was cut short";

  // The plan and the check say so, and plan and check the folder as it will be once put back.
  cutShort();
  const auto interrupted = f.GameTree();
  ASSERT_EQ(f.Run({"--plan", "--game", f.game.str()}), 0) << f.err.str();
  EXPECT_NE(f.out.str().find(notice + " will be put back first."), std::string::npos) << f.out.str();
  EXPECT_EQ(Without(f.out.str(), notice), cleanPlan);
  ASSERT_EQ(f.Run({"--check", "--game", f.game.str()}), 0) << f.err.str();
  EXPECT_NE(f.out.str().find(notice + " will be put back first."), std::string::npos) << f.out.str();
  EXPECT_EQ(Without(f.out.str(), notice), cleanCheck);
  // The plan and the check foretell the repair but do not carry it out, so the half-made install
  // must still be there, byte for byte.
  EXPECT_EQ(f.GameTree(), interrupted);

  // An uninstall puts it back, then finds the item not installed.
  EXPECT_EQ(f.Run({"--uninstall", "--game", f.game.str()}), bnx::kExitNotApplicable) << f.err.str();
  EXPECT_NE(f.out.str().find(notice + " was put back first."), std::string::npos) << f.out.str();
  EXPECT_EQ(f.GameTree(), before);

  // An install puts it back, then installs.
  cutShort();
  ASSERT_EQ(f.Run({"--install", "--game", f.game.str()}), 0) << f.err.str();
  EXPECT_NE(f.out.str().find(notice + " was put back first."), std::string::npos) << f.out.str();
  EXPECT_EQ(f.game.Read("data/tora.dat"), "name: Tora\r\n");
  ASSERT_EQ(f.Run({"--uninstall", "--game", f.game.str()}), 0) << f.err.str();
  // The table keeps the empty line of each rewrite, and the ledger stays.
  auto files = f.GameTree();
  for (const char* written : {"Data/Data.txt", "Data/InstalledItems.txt"}) files.erase(written);
  auto beforeFiles = before;
  // The list of installed items did not exist at the start, so the table is the one name to take
  // out here. The older tora.dat stays in the comparison, which proves that its bytes came back.
  beforeFiles.erase("Data/Data.txt");
  EXPECT_EQ(files, beforeFiles);
}

}  // namespace
}  // namespace bnx::testing
