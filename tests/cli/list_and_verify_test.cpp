// --list and --verify on game folders of every kind a player has: items of older installers only,
// journaled items, and each way what an item installed can have changed since. Each case gives the exact
// lines printed and the exit code; neither command may change anything in the folder.
#include <gtest/gtest.h>

#include <functional>

#include "cli_fixture.hpp"
#include "core/digest.hpp"

namespace bnx::testing {
namespace {

// Each table row gets a fresh fixture, shapes its game folder, and then has one command run on it
// whose exit code and two output streams must match exactly. The folder is snapshotted between the
// shaping and the run and compared again afterwards, so the rows also prove that both commands
// only read. Older installers' items are written by hand as ledger and table text, while journaled
// ones come from a real install that is then damaged. Names of journal entries and backups are
// computed from digests, so expected lines follow the item's name and the replaced bytes. Two
// smaller tests cover a lock held by another installer and a misplaced option.
constexpr const char* kLedgerHead =
    "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n";

// A line as the command line prints it: the path with the platform's separator, then the rest.
std::string Line(std::string path, const std::string& rest) {
  // Only the path is converted. The rest may quote ledger text such as "file: data\zed.dat", which
  // is printed with its backslashes on every platform.
  std::replace(path.begin(), path.end(), '\\', CliFixture::kSeparator);
  return path + rest;
}

// A journal entry is named after the digest of the item's name, so a test can find Tora's entry
// without searching the folder.
std::string Key(const std::string& name) { return DigestText(DigestOf(name)); }
std::string EntryOf(const std::string& name) { return "Data\\InstalledItems.journal\\" + Key(name) + ".txt"; }

// The fixture's Tora, with one file in its folder so that the journal's order is the script's, installed
// by the command line; `replacing` puts an older data\tora.dat there first, which the install replaces.
void InstallTora(CliFixture& f, bool replacing) {
  std::filesystem::remove(f.program.path() / "Files" / "tora" / "tora.sound");
  // The backup is named after the digest of these bytes. The rows that expect a backup digest the
  // same text, so it must be changed in all of them together.
  if (replacing) f.game.Write("data/tora.dat", "an older Tora");
  // A failed ASSERT leaves only this helper, not the test that called it: the row still runs its
  // command and reports further mismatches.
  ASSERT_EQ(f.Run({"--install", "--game", f.game.str()}), 0) << f.err.str();
}

// Two items of older installers: a fighter and a background, recorded and in the table, no journal.
void OlderItems(CliFixture& f) {
  f.game.Write("Data/Data.txt",
               "<object>\r\nid: 1 file: data\\one.dat\r\nid: 7 file: data\\zed.dat\r\n<object_end>\r\n"
               "<background>\r\nid: 40 type: 2\r\n<background_end>\r\n");
  f.game.Write("Data/InstalledItems.txt", std::string(kLedgerHead) +
                                              "<-------------->\r\nZed\r\nid: 7 file: data\\zed.dat\r\n"
                                              "<-------------->\r\nKai\r\nid: 40 type: 2\r\n\r\n");
}

// Each item gives four lines: its name, its entry, where the table holds that entry, and the note
// on its origin, which points back to the line of the name. The totals come last.
const std::vector<std::string> kOlderListed = {
    Line("Data\\InstalledItems.txt", ":4: item: Zed"),
    Line("Data\\InstalledItems.txt", ":5: entry: id: 7 file: data\\zed.dat"),
    Line("Data\\Data.txt", ":3: in table: the entry of 'Zed', in the <object> section, id 7"),
    Line("Data\\InstalledItems.txt",
         ":4: older: 'Zed' was installed by an older installer: its files are not known"),
    Line("Data\\InstalledItems.txt", ":7: item: Kai"),
    Line("Data\\InstalledItems.txt", ":8: entry: id: 40 type: 2"),
    Line("Data\\Data.txt", ":6: in table: the entry of 'Kai', in the <background> section, id 40"),
    Line("Data\\InstalledItems.txt",
         ":7: older: 'Kai' was installed by an older installer: its files are not known"),
    "Items listed: 2 (0 journaled, 2 of older installers), 0 interrupted commands.",
};

// One row of the table test. Whatever arrange does belongs to the starting state, since the
// snapshot is taken after it.
struct FolderCase {
  const char* what;
  std::function<void(CliFixture&)> arrange;
  std::vector<std::string> arguments;  // --game follows
  // In these rows --list gives 0 even when an entry is missing from the table, while --verify
  // gives 7 once a finding is changed or missing, and 3 if the package's item is not installed.
  int code;
  std::function<std::vector<std::string>()> out;  // the lines of standard output, exactly
  std::string err;                                // standard error, exactly
};

// This line and the next hold only while Tora is the first record in the ledger and its entry is
// the third line of the table. A row that puts another item before it needs its own numbers.
const std::string kToraRecorded = Line("Data\\InstalledItems.txt", ":4: recorded: the record of 'Tora'");
const std::string kToraInTable =
    Line("Data\\Data.txt", ":3: in table: the entry of 'Tora', in the <object> section, id 3");

// The rows are compared as whole lists of lines, so a changed order or an extra line fails as
// surely as a changed word.
TEST(ListAndVerify, PrintExactlyTheFindingsOfEachFolder) {
  const FolderCase cases[] = {
      {"older items only: listed", OlderItems, {"--list"}, 0, [] { return kOlderListed; }, ""},
      {"older items only: none journaled to verify",
       OlderItems,
       {"--verify", "--all"},
       0,
       [] { return std::vector<std::string>{"Items verified: 0; findings: 0 whole, 0 changed, 0 missing."}; },
       ""},
      {"older items only: the package's item is not there",
       OlderItems,
       {"--verify"},
       3,
       [] { return std::vector<std::string>{}; },
       "The item 'Tora' is not installed in this game folder.\n"},
      {"an item of an older installer named like the package's: its record and entry alone",
       [](CliFixture& f) {
         // Record and entry are written by hand and no journal is made, so the name is all that
         // ties this item to the package's Tora.
         f.game.Write("Data/Data.txt",
                      "<object>\r\nid: 1 file: data\\one.dat\r\nid: 3 file: data\\tora.dat\r\n"
                      "<object_end>\r\n");
         f.game.Write(
             "Data/InstalledItems.txt",
             std::string(kLedgerHead) + "<-------------->\r\nTora\r\nid: 3 file: data\\tora.dat\r\n\r\n");
       },
       {"--verify"},
       0,
       [] {
         // The "older" line is not counted as a finding. Of the two lines before the total only
         // the table entry counts, hence 1 whole and exit code 0.
         return std::vector<std::string>{
             Line("Data\\InstalledItems.txt",
                  ":4: older: 'Tora' was installed by an older installer: its files are not known"),
             Line("Data\\Data.txt", ":3: in table: the entry of 'Tora', in the <object> section, id 3"),
             "Items verified: 1; findings: 1 whole, 0 changed, 0 missing."};
       },
       ""},
      {"journaled item beside older ones: listed",
       [](CliFixture& f) {
         InstallTora(f, false);
         f.game.Write("Data/InstalledItems.txt",
                      f.game.Read("Data/InstalledItems.txt") +
                          "<-------------->\r\nZed\r\nid: 9 file: data\\zed.dat\r\n\r\n");
       },
       {"--list"},
       0,
       [] {
         // A missing entry has no line to point to, so that message names the table without a
         // number. For the journaled item the folder made comes before the files created.
         return std::vector<std::string>{
             Line("Data\\InstalledItems.txt", ":4: item: Tora"),
             Line("Data\\InstalledItems.txt", ":5: entry: id: 3 file: data\\tora.dat"),
             kToraInTable,
             Line(EntryOf("Tora"),
                  ": journaled: installed by this installer: 2 files created, 0 replaced, 1 folder made"),
             Line("sprite\\tora", ": folder made: by 'Tora'"),
             Line("data\\tora.dat", ": created: by 'Tora'"),
             Line("sprite\\tora\\tora.sprite", ": created: by 'Tora'"),
             Line("Data\\InstalledItems.txt", ":8: item: Zed"),
             Line("Data\\InstalledItems.txt", ":9: entry: id: 9 file: data\\zed.dat"),
             Line("Data\\Data.txt", ": not in table: the entry of 'Zed' is missing"),
             Line("Data\\InstalledItems.txt",
                  ":8: older: 'Zed' was installed by an older installer: its files are not known"),
             "Items listed: 2 (1 journaled, 1 of older installers), 0 interrupted commands."};
       },
       ""},
      {"journaled item that replaced a file: whole",
       [](CliFixture& f) { InstallTora(f, true); },
       {"--verify"},
       0,
       [] {
         // The total counts the backup as a finding of its own: record, table entry,
         // data\tora.dat, its backup and the sprite make 5 whole.
         return std::vector<std::string>{
             kToraRecorded,
             kToraInTable,
             Line("data\\tora.dat", ": unchanged: an uninstall puts back the file it replaced"),
             Line("Data\\InstalledItems.journal\\backups\\" + DigestText(DigestOf("an older Tora")),
                  ": backup whole: the copy of data\\tora.dat from before its install"),
             Line("sprite\\tora\\tora.sprite", ": unchanged: an uninstall deletes it"),
             "Items verified: 1; findings: 5 whole, 0 changed, 0 missing."};
       },
       ""},
      {"an item edited after its install",
       [](CliFixture& f) {
         InstallTora(f, false);
         // The journal still describes the installed sprite, but the file now holds other bytes.
         // An uninstall must leave it, or the player's work would be lost.
         f.game.Write("sprite/tora/tora.sprite", "repainted by the player");
       },
       {"--verify", "--all"},
       7,
       [] {
         // Record, table entry and data\tora.dat are the 3 whole findings and the sprite the 1
         // changed, which is enough for exit code 7.
         return std::vector<std::string>{
             kToraRecorded, kToraInTable, Line("data\\tora.dat", ": unchanged: an uninstall deletes it"),
             Line("sprite\\tora\\tora.sprite", ": changed: since 'Tora' installed it: an uninstall keeps it"),
             "Items verified: 1; findings: 3 whole, 1 changed, 0 missing."};
       },
       ""},
      {"a missing file that the install had replaced",
       [](CliFixture& f) {
         InstallTora(f, true);
         // The file goes after the install has made its backup, so the backup stays whole while
         // the file it belongs to is missing.
         std::filesystem::remove(f.game.path() / "data" / "tora.dat");
       },
       {"--verify"},
       7,
       [] {
         // The intact backup still counts as whole although an uninstall will not use it: 4 whole
         // and 1 missing.
         return std::vector<std::string>{
             kToraRecorded,
             kToraInTable,
             Line("data\\tora.dat",
                  ": missing: an uninstall has nothing to delete and does not put back the file it replaced"),
             Line("Data\\InstalledItems.journal\\backups\\" + DigestText(DigestOf("an older Tora")),
                  ": backup whole: the copy of data\\tora.dat from before its install"),
             Line("sprite\\tora\\tora.sprite", ": unchanged: an uninstall deletes it"),
             "Items verified: 1; findings: 4 whole, 0 changed, 1 missing."};
       },
       ""},
      {"an entry missing from the table: listed",
       [](CliFixture& f) {
         InstallTora(f, false);
         // Writing the whole table anew drops Tora's entry, while the ledger's record, the journal
         // and the files stay as installed.
         f.game.Write("Data/Data.txt", "<object>\r\nid: 1 file: data\\one.dat\r\n<object_end>\r\n");
       },
       {"--list"},
       0,
       [] {
         // The list describes the journal's files as usual. The missing entry changes one line and
         // leaves the exit code at 0.
         return std::vector<std::string>{
             Line("Data\\InstalledItems.txt", ":4: item: Tora"),
             Line("Data\\InstalledItems.txt", ":5: entry: id: 3 file: data\\tora.dat"),
             Line("Data\\Data.txt", ": not in table: the entry of 'Tora' is missing"),
             Line(EntryOf("Tora"),
                  ": journaled: installed by this installer: 2 files created, 0 replaced, 1 folder made"),
             Line("sprite\\tora", ": folder made: by 'Tora'"),
             Line("data\\tora.dat", ": created: by 'Tora'"),
             Line("sprite\\tora\\tora.sprite", ": created: by 'Tora'"),
             "Items listed: 1 (1 journaled, 0 of older installers), 0 interrupted commands."};
       },
       ""},
      {"an entry missing from the table: verified",
       [](CliFixture& f) {
         InstallTora(f, false);
         f.game.Write("Data/Data.txt", "<object>\r\nid: 1 file: data\\one.dat\r\n<object_end>\r\n");
       },
       {"--verify"},
       7,
       [] {
         // The same folder as in the row before, now judged: the record and two files are whole,
         // the table entry is the 1 missing, and the code becomes 7.
         return std::vector<std::string>{
             kToraRecorded,
             Line("Data\\Data.txt",
                  ": not in table: the entry of 'Tora' is missing: an uninstall takes nothing out "
                  "of the table"),
             Line("data\\tora.dat", ": unchanged: an uninstall deletes it"),
             Line("sprite\\tora\\tora.sprite", ": unchanged: an uninstall deletes it"),
             "Items verified: 1; findings: 3 whole, 0 changed, 1 missing."};
       },
       ""},
      {"a backup changed",
       [](CliFixture& f) {
         InstallTora(f, true);
         // The backup keeps the name made from the old bytes but no longer holds them.
         f.game.Write("Data/InstalledItems.journal/backups/" + DigestText(DigestOf("an older Tora")),
                      "garbled");
       },
       {"--verify"},
       7,
       [] {
         // The installed file is untouched and counts as whole. Only the backup is changed, which
         // gives 4 whole and 1 changed.
         return std::vector<std::string>{
             kToraRecorded,
             kToraInTable,
             Line("data\\tora.dat", ": unchanged: an uninstall puts back the file it replaced"),
             Line(
                 "Data\\InstalledItems.journal\\backups\\" + DigestText(DigestOf("an older Tora")),
                 ": backup changed: the copy of data\\tora.dat from before its install no longer holds those "
                 "bytes: an uninstall would put these back instead"),
             Line("sprite\\tora\\tora.sprite", ": unchanged: an uninstall deletes it"),
             "Items verified: 1; findings: 4 whole, 1 changed, 0 missing."};
       },
       ""},
      {"an install cut short: told, not recovered",
       [](CliFixture& f) {
         // The interruption is staged from a finished install: the journal's state is set back and
         // the ledger's record removed, while the files and the table entry stay.
         InstallTora(f, false);
         const std::string entry = "Data/InstalledItems.journal/" + Key("Tora") + ".txt";
         std::string text = f.game.Read(entry);
         // 16 is the length of "State: installed". If the journal no longer held that text, find
         // would give npos and replace would throw, so the row cannot pass by accident.
         text.replace(text.find("State: installed"), 16, "State: copying");
         f.game.Write(entry, text);
         // With the head alone the ledger has no record of Tora, as if the install had stopped
         // before writing it.
         f.game.Write("Data/InstalledItems.txt", kLedgerHead);
       },
       {"--list"},
       0,
       [] {
         // Without a record Tora is not an item, so the total is 0 items and 1 interrupted
         // command. What the journal knows of its files is listed all the same.
         return std::vector<std::string>{
             Line(EntryOf("Tora"),
                  ": interrupted: an install of 'Tora' was cut short before its record was "
                  "written: the next install or uninstall in this folder puts it back"),
             Line("sprite\\tora", ": folder made: by 'Tora'"), Line("data\\tora.dat", ": created: by 'Tora'"),
             Line("sprite\\tora\\tora.sprite", ": created: by 'Tora'"),
             "Items listed: 0 (0 journaled, 0 of older installers), 1 interrupted command."};
       },
       ""},
  };
  for (const FolderCase& c : cases) {
    CliFixture f;
    c.arrange(f);
    // This must follow arrange, or the row's own preparations would count as changes made by the
    // command.
    const auto before = f.GameTree();
    // An install in arrange may already have left a lock file, so the check is that its presence
    // stays the same, not that it is absent.
    const bool lockFileBefore = f.game.Has("Data/InstalledItems.lock");
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--game");
    arguments.push_back(f.game.str());
    EXPECT_EQ(f.Run(arguments), c.code) << c.what << "\n" << f.out.str() << f.err.str();
    EXPECT_EQ(OutputLines(f.out.str()), c.out()) << c.what;
    EXPECT_EQ(f.err.str(), c.err) << c.what;
    EXPECT_EQ(f.GameTree(), before) << c.what << ": the folder was changed";
    EXPECT_EQ(f.game.Has("Data/InstalledItems.lock"), lockFileBefore) << c.what;
  }
}

TEST(ListAndVerify, AnotherInstallerAtWork_ListWaitsThenSaysSo) {
  CliFixture f;
  InstallTora(f, false);
  // The lock is held until the test ends, so both commands meet it.
  const std::unique_ptr<FileLock> held = f.fs.TryLockFile(f.game.str() + "\\Data\\InstalledItems.lock");
  for (const char* command : {"--list", "--verify"}) {
    EXPECT_EQ(f.Run({command, "--game", f.game.str()}), 4) << command;
    // Nothing may be printed before the lock is obtained: a caller gets the full findings or none.
    EXPECT_EQ(f.out.str(), "") << command;
    EXPECT_NE(f.err.str().find("Another installer is at work"), std::string::npos) << command << f.err.str();
  }
}

TEST(ListAndVerify, AllGoesWithVerifyAlone) {
  CliFixture f;
  // The combination is refused as a usage error with code 1, although the game folder given is the
  // fixture's own.
  EXPECT_EQ(f.Run({"--list", "--all", "--game", f.game.str()}), 1);
  EXPECT_NE(f.err.str().find("'--all' goes with --verify alone"), std::string::npos) << f.err.str();
}

}  // namespace
}  // namespace bnx::testing
