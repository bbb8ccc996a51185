// The journal's entries: what JournalText writes reads back the same, and anything else is refused.
#include "core/journal/journal.hpp"

#include <gtest/gtest.h>

#include "core/journal/journal_recovery.hpp"
#include "native_file_system.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

// Builds the uninstalling entry that the parsing tests turn into text with JournalText, then read
// back whole or spoil in one place before handing it to ParseJournal. Its three files cover a file
// the item made, one it replaced, and one marked as replaced that still gives nothing back. The
// spoiling tests search the text for exact pieces of this entry, so a changed name, path, type or
// digest here must be changed there too. The recovery test at the end builds its own small entry
// and runs it against a real temporary folder.
JournalEntry Sample() {
  JournalEntry entry;
  entry.state = JournalEntry::State::kUninstalling;
  entry.name = "Zed the 'Quick', a name with blanks";
  entry.itemType = -1;
  entry.entry = "3 zed\r\n\r\n  sprite\\zed.dat ";  // an empty line and a trailing blank
  // Three different digests, so that a parser that swapped two of them would write a different
  // text.
  entry.ledgerAfter = DigestOf("ledger");
  entry.tableBefore = DigestOf("before");
  entry.tableAfter = DigestOf("after");
  entry.folders = {"sprite\\zed", "sprite\\zed\\more"};
  // The blank inside the path has to survive in a line whose fields are themselves parted by
  // blanks.
  JournalFile made{"sprite\\zed\\a file.bmp", false, std::nullopt, DigestOf("a"), "", std::nullopt};
  // Trash named as the uninstall of this item names it.
  JournalFile replaced{
      "data\\zed.def", true, DigestOf("old"), DigestOf("new"), DigestText(DigestOf(entry.name)) + "-1",
      std::nullopt};
  // The origin differs from the backup of "old": the file this item found was not the game's own,
  // and OriginalBackup() must give the origin's digest.
  replaced.origin.emplace(DigestOf("the game's"));
  JournalFile carried{"bg\\x.bmp", true, DigestOf("x"), DigestOf("x"), "", std::nullopt};
  // Called without an argument, emplace() sets origin but puts no digest in it. That differs from
  // leaving it nullopt, and RestoresFile() is then false although the file is marked as replaced
  // and has a backup digest.
  carried.origin.emplace();
  entry.files = {made, replaced, carried};
  return entry;
}

// Compares the written texts, so a field that JournalText left out would go unnoticed.
bool Same(const JournalEntry& a, const JournalEntry& b) { return JournalText(a) == JournalText(b); }

TEST(Journal, AnEntryReadsBackAsItWasWritten) {
  const JournalEntry entry = Sample();
  const std::string text = JournalText(entry);
  // 13 characters of heading and the two of its line break make 15.
  EXPECT_EQ(text.substr(0, 15), "BNX journal 1\r\n");
  const auto read = ParseJournal(text);
  ASSERT_TRUE(read);
  EXPECT_TRUE(Same(*read, entry));
  // Checked directly because the text has an empty line and a trailing blank, which a reader
  // working line by line could lose.
  EXPECT_EQ(read->entry, entry.entry);
  ASSERT_EQ(read->files.size(), 3u);
  EXPECT_EQ(read->files[0].path, "sprite\\zed\\a file.bmp");
  EXPECT_FALSE(read->files[0].RestoresFile());
  EXPECT_TRUE(read->files[1].RestoresFile());
  EXPECT_EQ(read->files[1].OriginalBackup(), DigestOf("the game's"));
  EXPECT_FALSE(read->files[2].RestoresFile());
  // The lookup ignores case, and it returns a pointer into read->files, so it is valid only while
  // `read` lives.
  EXPECT_EQ(read->FileAt("DATA\\Zed.DEF"), &read->files[1]);
}

TEST(Journal, TextsThatAreNoEntryAreRefused) {
  const std::string good = JournalText(Sample());
  // Works on a fresh copy, so each case differs from a good entry in one place, the first match of
  // `from`. A piece that is not found makes text.replace throw std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another first line", replaced("BNX journal 1", "BNX journal 2")},
      {"no line break at the end", good.substr(0, good.size() - 2)},
      {"an unknown state", replaced("State: uninstalling", "State: done")},
      {"an unknown key", replaced("Type: -1", "Kind: -1")},
      {"a type that is no number", replaced("Type: -1", "Type: x")},
      {"a file of unknown kind", replaced("File: new", "File: old")},
      {"a replaced file without its backup",
       replaced("File: replaced " + DigestText(DigestOf("old")), "File: replaced -")},
      {"a bad digest", replaced(DigestText(DigestOf("a")), "xyz")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseJournal(c.text)) << c.what;
}

// An entry is read from the game folder, where a package or another user can plant one: a path that
// is not below the game folder as the journal writes it, or a trash name the item's uninstall does not
// make, marks it as not the journal's.
TEST(Journal, EntriesNamingAnythingButTheirOwnPathsAreRefused) {
  const std::string good = JournalText(Sample());
  const std::string key = DigestText(DigestOf(Sample().name));
  // The unspoilt text must parse, or the refusals below would prove nothing about the paths.
  ASSERT_TRUE(ParseJournal(good));
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    // Names the missing piece before replace() throws on npos, which helps when Sample() has
    // changed.
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
  };
  const std::string file = "sprite\\zed\\a file.bmp";
  // The trailing blank ends the field, so the whole trash name is matched; each replacement has to
  // bring its own blank to keep the line's fields apart.
  const std::string trash = key + "-1 ";
  // Held as std::string because the last path contains a NUL: its length of 8 counts "data", the
  // backslash, "x", the NUL and "y", where a plain C string would end after 6.
  const struct {
    std::string path;  // in the place of a file's path
  } paths[] = {
      {"..\\outside\\victim.txt"},
      {"..\\..\\..\\..\\..\\.bashrc"},
      {"data\\..\\..\\x"},
      {"data/../../x"},
      {"data\\...\\x"},  // Windows reads "..." and ".. " as ".."
      {"data\\.. \\x"},
      {".\\data\\x"},
      {"data\\.\\x"},
      {"\\etc\\passwd"},  // a leading separator
      {"/etc/passwd"},
      {"\\\\server\\share\\x"},
      {"C:\\Windows\\win.ini"},
      {"C:x"},
      {"data\\x.txt:stream"},
      {"data\\\\x"},  // an empty component
      {"data\\x\\"},
      {"data\\x\ty"},  // control characters
      {"data\\x\x7f"},
      {std::string("data\\x\0y", 8)},
  };
  for (const auto& c : paths) {
    EXPECT_FALSE(ParseJournal(replaced(file, c.path))) << "file " << c.path;
    // Matching up to the line break replaces the whole first folder line and leaves
    // "sprite\zed\more" alone.
    EXPECT_FALSE(ParseJournal(replaced("Folder: sprite\\zed\r\n", "Folder: " + c.path + "\r\n")))
        << "folder " << c.path;
  }
  // Trash names must start with the digest of the item's own name. Some cases keep that start and
  // spoil only what follows, so checking the prefix alone would let them through.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a trash name of another item", replaced(trash, DigestText(DigestOf("other")) + "-1 ")},
      {"a trash name that climbs out", replaced(trash, key + "-d0\\..\\..\\x ")},
      {"a trash name with a suffix", replaced(trash, key + "-1x ")},
      {"a trash name without a number", replaced(trash, key + "- ")},
      {"a trash path", replaced(trash, "..\\..\\x ")},
      {"a moved folder of another item",
       replaced("Folder: sprite\\zed\r\n",
                "Folder: sprite\\zed\r\nMoved: " + DigestText(DigestOf("other")) + "-d0 sprite\\zed\r\n")},
      {"a moved folder outside",
       replaced("Folder: sprite\\zed\r\n", "Folder: sprite\\zed\r\nMoved: " + key + "-d0 ..\\outside\r\n")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseJournal(c.text)) << c.what;
  // What the uninstall itself writes reads back.
  JournalEntry staged = Sample();
  // The folder "bg" is moved to the trash whole, so its file "bg\x.bmp" is found under the
  // folder's trash name, as "-d0\x.bmp" after the key.
  staged.moved["bg"] = key + "-d0";
  staged.files[2].trash = key + "-d0\\x.bmp";
  ASSERT_TRUE(ParseJournal(JournalText(staged)));
  EXPECT_TRUE(Same(*ParseJournal(JournalText(staged)), staged));
}

// Only empty lines are dropped: the three lines here give two, and the blanks around
// "sprite\zed.dat" stay.
TEST(Journal, RecordedLinesAreTheEntrysLinesThatAreNotEmpty) {
  EXPECT_EQ(RecordedLines("3 zed\r\n\r\n  sprite\\zed.dat \r\n"),
            (std::vector<std::string>{"3 zed", "  sprite\\zed.dat "}));
}

}  // namespace
}  // namespace bnx

namespace bnx {
namespace {

// Recovery of an install cut short: the entry on disk leads to the removal of the copied file and
// the half-written temporaries, while a file the entry does not name stays.
TEST(JournalRecovery, TheTemporaryFilesOfAKilledRunGoWithItsEntry) {
  testing::TempFolder game;
  testing::NativeFileSystem fs;
  game.MakeFolder("sprite");
  game.MakeFolder("Data");
  Journal journal(fs, game.str());
  JournalEntry entry;
  entry.name = "Zed";
  entry.entry = "3 zed";
  // Marked as replacing nothing and with no digest of the written bytes, so the copy has to go
  // even though the entry cannot tell what it should contain.
  entry.files = {JournalFile{"sprite\\zed.dat", false, std::nullopt, std::nullopt, "", std::nullopt}};
  journal.Write(entry);
  // The temporary files of a run that is no longer alive: no process has so high an id.
  constexpr long kDeadRun = 999999999;
#if defined(_WIN32)
  // The temporary names differ by platform, but both carry the id of the run that made them. One
  // stands beside the file the entry names, the other in Data, where the entry names no file.
  const std::vector<std::string> left = {"sprite/" + Win32TemporaryName("zed.dat", kDeadRun, 0),
                                         "Data/" + Win32TemporaryName("Data.txt", kDeadRun, 1)};
#else
  const std::vector<std::string> left = {"sprite/" + TemporaryName("zed.dat", kDeadRun, 0),
                                         "Data/" + TemporaryName("Data.txt", kDeadRun, 1)};
#endif
  for (const auto& name : left) game.Write(name, "half written");
  game.Write("sprite/zed.dat", "copied before the kill");
  game.Write("sprite/own.dat", "the game's");

  // Shows that the entry written above counts as unfinished; the same call at the end must then
  // find none.
  EXPECT_TRUE(HasUnfinishedEntry(fs, game.str()));
  EXPECT_TRUE(RecoverGameFolder(fs, game.str()).empty());

  for (const auto& name : left) EXPECT_FALSE(game.Has(name)) << name;
  EXPECT_FALSE(game.Has("sprite/zed.dat"));
  // With its only entry settled, the journal folder itself goes too.
  EXPECT_FALSE(game.Has("Data/InstalledItems.journal"));
  EXPECT_EQ(game.Read("sprite/own.dat"), "the game's");
  EXPECT_FALSE(HasUnfinishedEntry(fs, game.str()));
}

}  // namespace
}  // namespace bnx
