/*
 * Pins down how a copy script, lines of "source , destination" parted by CR LF, is read, checked
 * and carried out. The first tests call the text helpers directly, with tables of inputs and no
 * files. The Execute tests then put files in a package, run a script into the game folder and
 * compare the folder and the window's messages afterwards. The CheckScript tests look for faults
 * in a script without running it. A script that ends the program throws ProgramEnded, so what the
 * fixture recorded can still be read.
 */
#include "core/package/copy_script.hpp"

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;
using testing::SnapshotTree;

// Rounding goes down, not towards zero: -0.5 against 3 gives -1, while 2.7 against 5 gives 2.
TEST(Min, GivesTheIntegerPartOfTheSmaller) {
  struct Case {
    double a, b;
    long long min;
  } cases[] = {{3, -1, -1}, {3, 3, 3}, {3, 6, 3}, {2.7, 5, 2}, {-0.5, 3, -1}, {3, 3.9, 3}, {3.2, 3.9, 3}};
  for (const auto& c : cases) EXPECT_EQ(Min(c.a, c.b), c.min) << c.a << ", " << c.b;
}

// The rows fit one rule: the fourth character from the end must be a dot, or the first character
// when the text is shorter than four. So ".ab" and "." count as files, "a.bc" does not, and a
// trailing space turns "pic.bmp " into a folder because the dot is then fifth from the end.
TEST(KindOf, DecidesByTheDotBeforeAThreeLetterExtension) {
  struct Case {
    const char* source;
    LineKind kind;
  } cases[] = {
      {"pic.bmp", LineKind::kFile},
      {"sprite\\pic.bmp", LineKind::kFile},
      {"data.txt", LineKind::kFile},
      {"pic.jpeg", LineKind::kFolder},
      {"archive.tar.gz", LineKind::kFolder},
      {"a.bc", LineKind::kFolder},
      {"notes", LineKind::kFolder},
      {"a.b", LineKind::kFolder},
      {".ab", LineKind::kFile},
      {"x", LineKind::kFolder},
      {"sprite\\", LineKind::kFolder},
      {".", LineKind::kFile},
      {"pic.bmp ", LineKind::kFolder},
      {"bmp.dir\\sub", LineKind::kFolder},
      {"", LineKind::kFolder},
      {"a.dir/pic", LineKind::kFolder},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(c.source), c.kind) << c.source;
}

// The separator is exactly space, comma, space, and any further space belongs to the piece beside
// it: "pic.bmp  , x.bmp" gives the source "pic.bmp " with one space left. An empty piece on either
// side makes the line incomplete, and a third piece is dropped.
TEST(ParseLine, SplitsAtSpaceCommaSpaceWithoutTrimming) {
  struct Case {
    const char* line;
    bool complete;
    const char* source;
    const char* destination;
  } cases[] = {
      {"pic.bmp , sprite\\pic.bmp", true, "pic.bmp", "sprite\\pic.bmp"},
      {"a , b , c", true, "a", "b"},
      {"pic.bmp  , x.bmp", true, "pic.bmp ", "x.bmp"},
      {"a ,  b ", true, "a", " b "},
      {"a, b", false, "", ""},
      {"a ,b", false, "", ""},
      {" , b", false, "", ""},
      {"a , ", false, "", ""},
      {" , ", false, "", ""},
      {"pic.bmp", false, "", ""},
  };
  for (const auto& c : cases) {
    const auto line = ParseLine(c.line);
    ASSERT_EQ(line.has_value(), c.complete) << c.line;
    // An incomplete line has no value to read, so its row ends here and its empty source and
    // destination are not compared.
    if (!line) continue;
    EXPECT_EQ(line->source, c.source) << c.line;
    EXPECT_EQ(line->destination, c.destination) << c.line;
  }
}

// A component of two or more dots is refused even with a trailing space, but dots next to other
// characters, as in "..a" or "...x", are an ordinary name. A colon is refused wherever it stands,
// which covers drives and streams alike. Leading separators pass because such a path is joined
// below its folder, not taken as absolute.
TEST(StaysInside, RefusesParentComponentsAndColonsBehindEitherSeparator) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"pic.bmp", true},
      {"sprite\\pic.bmp", true},
      {"\\sprite\\pic.bmp", true},
      {"\\\\server\\share", true},
      {"/etc/passwd", true},
      {".", true},
      {"..a\\b", true},
      {"a..\\b", true},
      {"...x", true},
      {"..", false},
      {"..\\x", false},
      {"a\\..\\b", false},
      {"a/../b", false},
      {"sprite\\..", false},
      {"a\\.. ", false},
      {"a\\...\\b", false},
      {"C:\\Windows", false},
      {"pic.bmp:stream", false},
      {"a\\b:c\\d", false},
      {"c:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StaysInside(c.path), c.inside) << c.path;
}

TEST(CopyErrorText, NamesTheLineAsWritten) {
  EXPECT_EQ(CopyErrorText("pic.bmp", "sprite\\pic.bmp"),
            "Error: Path not found\r\nFile: pic.bmp\r\nDestination: sprite\\pic.bmp");
}

// Scripts run into an empty game folder.
class ExecuteTest : public ::testing::Test, protected InstallerFixture {
 protected:
  ExecuteTest() { game.MakeFolder(""); }
  // Action 1 carries the script out; 0 and 2 leave the folder and the window untouched.
  void Run(const std::string& code, int action = 1) { Execute(session, code, game.str(), action); }

  // Runs a script that must end the program with one critical-stop box, and returns its text.
  std::string RunToError(const std::string& code) {
    EXPECT_THROW(Run(code), ProgramEnded);
    // Exactly one message is expected, so a test that calls this more than once must clear the
    // messages in between.
    EXPECT_EQ(window.messages.size(), 1u);
    // The expectation above does not stop the function, so this keeps the reads of the first
    // message from going out of range.
    if (window.messages.empty()) return {};
    EXPECT_EQ(window.messages[0].style, 16);
    EXPECT_EQ(window.messages[0].title, "Error");
    EXPECT_TRUE(window.ended);
    return window.messages[0].text;
  }
};

// The old file is the longer one, so bytes left behind by an overwrite that did not shorten it
// would show in the comparison.
TEST_F(ExecuteTest, FileLineCopiesIntoAnExistingFolderReplacingAnOlderCopy) {
  Package("pic.bmp", "new\r\n");
  Package("Sub/ship.wav", "wave");
  game.Write("sprite/pic.bmp", "old copy, longer than the new one");
  game.MakeFolder("sound");

  Run("pic.bmp , sprite\\pic.bmp\r\nSub\\ship.wav , sound\\ship.wav");

  EXPECT_EQ(game.Read("sprite/pic.bmp"), "new\r\n");
  EXPECT_EQ(game.Read("sound/ship.wav"), "wave");
  EXPECT_TRUE(window.messages.empty());
}

// Lines run in order and nothing is undone: the first copy stays, the second line ends the program
// and the third is never reached.
TEST_F(ExecuteTest, FileLineWithoutItsFolderReportsTheLineAndStopsThere) {
  Package("a.bmp", "a");
  Package("pic.bmp", "p");
  Package("z.bmp", "z");

  const std::string text = RunToError("a.bmp , a.bmp\r\npic.bmp , sprite\\pic.bmp\r\nz.bmp , z.bmp");

  EXPECT_EQ(text, "Error: Path not found\r\nFile: pic.bmp\r\nDestination: sprite\\pic.bmp");
  EXPECT_EQ(game.Read("a.bmp"), "a");
  EXPECT_FALSE(game.Has("z.bmp"));
}

// The files of the named folder are copied with or without an extension, but the hidden one is
// skipped and the sub-folder is not entered. In a snapshot a folder appears as its path with a
// trailing slash and an empty value.
TEST_F(ExecuteTest, FolderLineCreatesTheFolderAndCopiesOnlyVisibleOrdinaryFiles) {
  Package("Sprites/one.bmp", "1");
  Package("Sprites/two", "2");
  Package("Sprites/.hidden.bmp", "h");
  Package("Sprites/Deeper/three.bmp", "3");
  game.MakeFolder("sprite");

  Run("Sprites , sprite\\new");

  EXPECT_EQ(SnapshotTree(game.path() / "sprite"),
            (std::map<std::string, std::string>{{"new/", ""}, {"new/one.bmp", "1"}, {"new/two", "2"}}));
}

TEST_F(ExecuteTest, FolderLineIntoAnExistingFolderReplacesSameNamesAndKeepsTheRest) {
  Package("bg/sky.bmp", "new sky");
  game.Write("bg/sky.bmp", "old sky");
  game.Write("bg/sea.bmp", "sea");

  Run("bg\\ , bg");

  EXPECT_EQ(SnapshotTree(game.path()), (std::map<std::string, std::string>{
                                           {"bg/", ""}, {"bg/sea.bmp", "sea"}, {"bg/sky.bmp", "new sky"}}));
}

// Running a script accepts a source folder that is missing or holds only sub-folders, and still
// makes the destination. CheckScript is stricter and reports the missing folder as a fault.
TEST_F(ExecuteTest, FolderLineWithoutSourceFilesLeavesItsNewFolderOnly) {
  Package("Empty/Inner/x.bmp", "x");

  Run("Empty , made\r\nMissing , made2");

  EXPECT_EQ(SnapshotTree(game.path()), (std::map<std::string, std::string>{{"made/", ""}, {"made2/", ""}}));
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(ExecuteTest, FolderLineOntoAFileReportsTheFolders) {
  Package("Sprites/one.bmp", "1");
  game.Write("sprite", "a file");

  EXPECT_EQ(RunToError("Sprites , sprite"), "Error: Path not found\r\nFile: Sprites\r\nDestination: sprite");
  EXPECT_EQ(game.Read("sprite"), "a file");
}

// Only the last folder of a destination is created, so a missing parent fails. This surfaces as a
// RuntimeError without a message box, unlike a failed copy, and the earlier line's file stays.
TEST_F(ExecuteTest, FolderThatCannotBeCreatedRaisesAfterTheLinesBefore) {
  Package("a.bmp", "a");
  Package("Sprites/one.bmp", "1");

  EXPECT_THROW(Run("a.bmp , a.bmp\r\nSprites , no\\such\\folder"), RuntimeError);

  EXPECT_EQ(SnapshotTree(game.path()), (std::map<std::string, std::string>{{"a.bmp", "a"}}));
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(ExecuteTest, SkipsEmptyLinesAndIgnoresAThirdPiece) {
  Package("a.bmp", "a");
  Package("b.bmp", "b");

  Run("\r\na.bmp , a.bmp , c.bmp\r\n\r\nb.bmp , b.bmp\r\n");

  EXPECT_EQ(SnapshotTree(game.path()), (std::map<std::string, std::string>{{"a.bmp", "a"}, {"b.bmp", "b"}}));
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(ExecuteTest, DoesNothingForAnEmptyScriptOrAnotherAction) {
  Package("a.bmp", "a");
  Run("");
  Run("a.bmp , a.bmp", 2);
  Run("a.bmp , a.bmp", 0);
  EXPECT_TRUE(SnapshotTree(game.path()).empty());
  EXPECT_TRUE(window.calls.empty());
}

// These faults are found before the first copy. Each script begins with a line that could run, yet
// the game folder stays empty, unlike a copy that fails midway.
TEST_F(ExecuteTest, RefusesTheWholeScriptForALineItCannotCarryOut) {
  Package("a.bmp", "a");
  struct Case {
    std::string badLine;
    std::string message;
  } cases[] = {
      {"b.bmp , ",
       "This line of the copy script needs a source and a destination separated by \" , \":\r\nb.bmp , "},
      {"b.bmp,b.bmp",
       "This line of the copy script needs a source and a destination separated by \" , \":\r\nb.bmp,b.bmp"},
      {"a.bmp , ..\\a.bmp",
       "This line of the copy script names a path that leads out of its folder:\r\na.bmp , ..\\a.bmp"},
      {"..\\..\\secret.txt , s.txt",
       "This line of the copy script names a path that leads out of its folder:\r\n"
       "..\\..\\secret.txt , s.txt"},
      {"a.bmp , C:\\a.bmp",
       "This line of the copy script names a path that leads out of its folder:\r\na.bmp , C:\\a.bmp"},
  };
  for (const auto& c : cases) {
    // The rows share one fixture, and RunToError expects a single message.
    window.messages.clear();
    EXPECT_EQ(RunToError("a.bmp , a.bmp\r\n" + c.badLine), c.message) << c.badLine;
    EXPECT_TRUE(SnapshotTree(game.path()).empty()) << c.badLine;
  }
}

TEST_F(ExecuteTest, JoinsLeadingBackslashesBelowTheFolders) {
  Package("a.bmp", "a");
  game.MakeFolder("sprite");

  Run("\\a.bmp , \\sprite\\a.bmp");

  EXPECT_EQ(game.Read("sprite/a.bmp"), "a");
}

class CheckScriptTest : public ::testing::Test, protected InstallerFixture {};

// Each check covers the whole script before the next begins: incomplete lines, then paths that
// lead outside, then missing sources. In the last row the first line lacks its source and the
// second leads outside, but the incomplete third line is the one reported. "Folder\..\a.bmp" is
// refused although it would resolve to a packaged file, and a hidden source counts as missing.
TEST_F(CheckScriptTest, FindsTheFirstFaultCheckByCheck) {
  Package("a.bmp", "a");
  Package(".hid", "h");
  Package("Folder/x.bmp", "x");
  using Kind = ScriptFault::Kind;
  struct Case {
    std::string script;
    std::optional<Kind> kind;
    std::string line;
  } cases[] = {
      {"", std::nullopt, ""},
      {"a.bmp , a.bmp\r\n\r\nFolder , f\r\n", std::nullopt, ""},
      // A folder line whose folder is not there would make an empty folder in the game.
      {"a.bmp , a.bmp\r\nNoSuchFolder , g\r\n", Kind::kMissingSource, "NoSuchFolder , g"},
      {"/etc/hostname , data\\hostname.dat", Kind::kMissingSource, "/etc/hostname , data\\hostname.dat"},
      {"A.BMP , a.bmp", std::nullopt, ""},  // names are matched as the file system matches them
      {"b.bmp , b.bmp", Kind::kMissingSource, "b.bmp , b.bmp"},
      {"Folder\\..\\a.bmp , a.bmp", Kind::kOutside, "Folder\\..\\a.bmp , a.bmp"},
      {".hid , h", Kind::kMissingSource, ".hid , h"},
      {"x.bmp , x.bmp\r\nFolder , ..\\f", Kind::kOutside, "Folder , ..\\f"},
      {"x.bmp , x.bmp\r\nz , ../f\r\nnope", Kind::kIncomplete, "nope"},
  };
  for (const auto& c : cases) {
    const auto fault = CheckScript(fs, c.script, session.filesPath);
    // Stops the test on a mismatch, so the reads below never touch an absent fault or an absent
    // expected kind.
    ASSERT_EQ(fault.has_value(), c.kind.has_value()) << c.script;
    if (!fault) continue;
    EXPECT_EQ(fault->kind, *c.kind) << c.script;
    EXPECT_EQ(fault->line, c.line) << c.script;
  }
}

// The text must equal what CopyErrorText gives for the same line, so a missing source reads the
// same whether it is found beforehand or during the copy.
TEST_F(CheckScriptTest, AMissingSourceIsWordedAsTheCopyErrorReport) {
  const auto fault = CheckScript(fs, "pic.bmp , sprite\\pic.bmp", session.filesPath);
  ASSERT_TRUE(fault);
  EXPECT_EQ(FaultText(*fault), "Error: Path not found\r\nFile: pic.bmp\r\nDestination: sprite\\pic.bmp");
}

}  // namespace
}  // namespace bnx
