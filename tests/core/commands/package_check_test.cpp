/*
 * Runs CheckPackage on packages built in a fixture's temporary folders and compares its findings
 * with the expected ones. The tests start from a package that yields notes alone; most then go
 * through a table of cases, where a case's own function changes that package or the game folder
 * before the check runs. The order is fixed: clean package first, then the game folder where there
 * is one, then the change, because a later write replaces an earlier one. ExpectFindings leaves
 * the notes out, so the tests that care about notes read the full list themselves. One test also
 * runs the real install on the folders just checked, to show that both stop at the same obstacle.
 */
#include "core/commands/package_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "installer_fixture.hpp"
#include "symbolic_link.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;
using Severity = Finding::Severity;

// A clean package's Config.dat, one line per entry here; its line numbers are those of the findings.
const std::vector<std::string> kCleanConfig = {
    "<Name>",                         // 1
    "Tora",                           // 2
    "</Name>",                        // 3
    "<Creator>",                      // 4
    "Me",                             // 5
    "</Creator>",                     // 6
    "<Description>",                  // 7
    "Quick.",                         // 8
    "</Description>",                 // 9
    "<Image>",                        // 10
    "tora.png",                       // 11
    "</Image>",                       // 12
    "<Type>",                         // 13
    "0",                              // 14
    "</Type>",                        // 15
    "<Install>",                      // 16
    "tora.dat , data\\tora.dat",      // 17
    "tora , sprite\\tora",            // 18
    "</Install>",                     // 19
    "<Data>",                         // 20
    "id: <id> file: data\\tora.dat",  // 21
    "</Data>",                        // 22
};

// The line end also follows the last line, so two results can be put together with + and still
// have whole lines. That is how cases cut a block out or mix two kinds of line end.
std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The clean Config.dat with line `number` (1 and up) replaced by `lines` (none: removed).
std::string ConfigWith(std::size_t number, const std::vector<std::string>& lines) {
  // A copy is edited, so the shared clean lines stay as they are for the next case. The number
  // must lie within the 22 lines, since it becomes an iterator offset without a check.
  std::vector<std::string> config = kCleanConfig;
  config.erase(config.begin() + static_cast<std::ptrdiff_t>(number - 1));
  config.insert(config.begin() + static_cast<std::ptrdiff_t>(number - 1), lines.begin(), lines.end());
  return Joined(config);
}

// One finding that must be present. Severity, file and line have to match exactly, while the text
// need only be a part of the real one, so wording around it can change without breaking the case.
struct Expected {
  Severity severity;
  // A path that begins with "game\" stands for the game folder, whose real path differs from run
  // to run; ExpectFindings puts that path in.
  std::string file;  // below the program folder, "\" between folders
  // Counted from 1 in the changed file. 0 marks a finding that belongs to no single line, such as
  // a missing tag or a file that nothing copies.
  std::size_t line;
  std::string text;  // the finding's text holds it
};

// The list of findings must be complete: a side effect of the change, such as a file that is no
// longer copied, has to be listed too, or the count fails.
struct Case {
  const char* what;
  std::function<void(InstallerFixture&)> make;  // on top of the clean package
  std::vector<Expected> findings;               // every error and warning, in order
};

constexpr const char* kConfig = "Files\\Config.dat";

void WriteCleanPackage(InstallerFixture& f) {
  f.Package("Config.dat", Joined(kCleanConfig));
  f.Package("tora.png", "picture bytes");
  f.Package("tora.dat", "name: Tora\r\n");
  f.Package("tora/tora.sprite", "sprite");
  f.Package("tora/tora.sound", "sound");
}

void WriteGame(InstallerFixture& f) {
  for (const char* marker : {"bg", "sprite", "Data"}) f.game.MakeFolder(marker);
  f.game.Write("Data/Data.txt", "<object>\r\nid: 1 file: data\\one.dat\r\n<object_end>\r\n");
  f.game.MakeFolder("data");
}

std::vector<Finding> ErrorsAndWarnings(const std::vector<Finding>& findings) {
  std::vector<Finding> shown;
  for (const Finding& finding : findings) {
    if (finding.severity != Severity::kNote) shown.push_back(finding);
  }
  return shown;
}

// Compares by position, so the order in which CheckPackage reports is part of what is tested. The
// game folder may stay empty as long as no expected file begins with "game\".
void ExpectFindings(const char* what, const std::vector<Finding>& all, const std::vector<Expected>& expected,
                    const std::string& gameFolder = {}) {
  const std::vector<Finding> found = ErrorsAndWarnings(all);
  // All findings found are gathered into one text first, so that a failed comparison shows the
  // whole list and not just the pair that differs.
  std::string seen;
  for (const Finding& finding : found) {
    seen += finding.file + ":" + std::to_string(finding.line) + ": " + finding.text + "\n";
  }
  // Stops here on a different count, since the loop below indexes both lists with one counter. The
  // assertion leaves only this function; the calling test goes on with its next case.
  ASSERT_EQ(found.size(), expected.size()) << what << "\n" << seen;
  for (std::size_t i = 0; i < found.size(); ++i) {
    // Cutting four characters removes "game" but keeps the backslash, so "game\Data\Data.txt"
    // becomes the game folder's path followed by "\Data\Data.txt".
    const std::string file =
        expected[i].file.starts_with("game\\") ? gameFolder + expected[i].file.substr(4) : expected[i].file;
    EXPECT_EQ(found[i].severity, expected[i].severity) << what << "\n" << seen;
    EXPECT_EQ(found[i].file, file) << what << "\n" << seen;
    EXPECT_EQ(found[i].line, expected[i].line) << what << "\n" << seen;
    EXPECT_NE(found[i].text.find(expected[i].text), std::string::npos) << what << "\n" << seen;
  }
}

// Checks the notes that the tables leave out: one for each line of the copy script, in script
// order, telling whether the source is taken as a file or as a folder.
TEST(PackageCheck, CleanPackage_HasNoErrorOrWarning_AndEachLineItsVerdict) {
  InstallerFixture f;
  WriteCleanPackage(f);
  const std::vector<Finding> findings = CheckPackage(f.session, std::nullopt);
  EXPECT_TRUE(ErrorsAndWarnings(findings).empty());
  // The count is asserted before the list is indexed, and it also shows that the picture and the
  // other tags add no note.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].line, 17u);
  EXPECT_NE(findings[0].text.find("'tora.dat' is copied as a file"), std::string::npos);
  EXPECT_EQ(findings[1].line, 18u);
  EXPECT_NE(findings[1].text.find("'tora' is taken as a folder"), std::string::npos);
}

// No game folder is passed here, so these findings depend on the package alone.
TEST(PackageCheck, FaultyPackages_GiveTheirFindings) {
  // The text is captured by value because the returned function runs later, when the parameter is
  // gone. Being a std::string, it can hold zero bytes: the UTF-16 case gives its length, 14, for a
  // two-byte mark and six characters of two bytes, as the zero after "<" would otherwise end it.
  const auto config = [](std::string text) {
    return [text](InstallerFixture& f) { f.Package("Config.dat", text); };
  };
  // The new Config.dat is put together when the table is built; only the writing waits until the
  // case runs.
  const auto line = [&](std::size_t number, std::vector<std::string> lines) {
    return config(ConfigWith(number, lines));
  };
  // Findings about Config.dat come first, then the files that nothing copies, sorted by path:
  // tora.sound stands before tora.sprite. Line numbers are those of the changed file: a second
  // <Name> added behind the 22 clean lines is reported at 23. For a fault in a tag's content the
  // line can be that of the tag, as with the empty name, reported at 1 and not at 2.
  const Case cases[] = {
      {"no Config.dat",
       [](InstallerFixture& f) { std::filesystem::remove(f.files.path() / "Config.dat"); },
       {{Severity::kError, kConfig, 0, "Config.dat does not exist"}}},
      {"Config.dat a folder",
       [](InstallerFixture& f) {
         // The clean package has already written Config.dat as a file, and a folder cannot take
         // its name until the file is gone.
         std::filesystem::remove(f.files.path() / "Config.dat");
         f.files.MakeFolder("Config.dat");
       },
       {{Severity::kError, kConfig, 0, "is a folder"}}},
      {"UTF-16",
       config(std::string("\xFF\xFE<\0N\0a\0m\0e\0>\0", 14)),
       {{Severity::kError, kConfig, 0, "UTF-16"}}},
      {"byte-order mark",
       config("\xEF\xBB\xBF" + Joined(kCleanConfig)),
       {{Severity::kWarning, kConfig, 1, "byte-order mark"}}},
      {"no Creator",
       line(4, {}),
       {{Severity::kError, kConfig, 0, "<Creator> is missing; the installer does not open"}}},
      {"no Install",
       config(Joined({kCleanConfig.begin(), kCleanConfig.begin() + 15}) +
              Joined({kCleanConfig.begin() + 19, kCleanConfig.end()})),
       {{Severity::kError, kConfig, 0, "<Install> is missing; the item cannot be installed"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"},
        {Severity::kWarning, "Files\\tora\\tora.sound", 0, "no line"},
        {Severity::kWarning, "Files\\tora\\tora.sprite", 0, "no line"}}},
      {"Creator too short", line(5, {}), {{Severity::kError, kConfig, 4, "too short to read"}}},
      {"Name given twice",
       config(Joined(kCleanConfig) + "<Name>\r\nOther\r\n</Name>\r\n"),
       {{Severity::kWarning, kConfig, 23, "<Name> is given again; only the first one counts"}}},
      {"empty Creator", line(5, {""}), {{Severity::kWarning, kConfig, 4, "<Creator> is empty"}}},
      // The install reads these as the installers of this kind do: what it reads is the warning.
      {"Type 3",
       line(14, {"3"}),
       {{Severity::kWarning, kConfig, 14, "the type '3' is read as 3, no type of the game"}}},
      {"Type with a blank",
       line(14, {"0 "}),
       {{Severity::kWarning, kConfig, 14, "the type '0 ' is read as 0 (a fighter)"}}},
      {"Type that is no number", line(14, {"one"}), {{Severity::kError, kConfig, 14, "the type is 'one'"}}},
      {"name on the tag's line",
       config(Joined({"<Name>Bad Item"}) + Joined({kCleanConfig.begin() + 2, kCleanConfig.end()})),
       {{Severity::kWarning, kConfig, 1,
         "the installer skips the two characters after the tag, as if they were its line break, and reads "
         "'d Item' as the name that the ledger records"}}},
      {"Data without its closing tag",
       line(22, {}),
       {{Severity::kWarning, kConfig, 20,
         "<Data> has no closing </Data>: the installer takes everything up to "
         "the end of the file"}}},
      {"name of two lines",
       line(2, {"Tora", "the Swift"}),
       {{Severity::kError, kConfig, 1, "several lines"}}},
      {"empty name", line(2, {""}), {{Severity::kError, kConfig, 1, "the name is empty"}}},
      {"name ending in the separator",
       line(2, {"Tora<-------------->"}),
       {{Severity::kError, kConfig, 1, "could not read this name back"}}},
      {"no picture",
       line(11, {"gone.png"}),
       {{Severity::kError, kConfig, 11, "Files\\gone.png does not exist"},
        {Severity::kWarning, "Files\\tora.png", 0, "no line"}}},
      {"picture a folder",
       [&](InstallerFixture& f) {
         // The first call makes the function that writes the changed Config.dat, the second pair
         // of brackets runs it at once. The old picture stays in the package and so turns up as a
         // file without a line.
         line(11, {"pics"})(f);
         f.files.MakeFolder("pics");
       },
       {{Severity::kError, kConfig, 11, "is a folder, not a file"},
        {Severity::kWarning, "Files\\tora.png", 0, "no line"}}},
      {"picture not decodable",
       [](InstallerFixture& f) { f.window.unreadablePicture = f.session.filesPath + "\\tora.png"; },
       {{Severity::kWarning, kConfig, 11, "the picture cannot be shown: not a picture"}}},
      {"no separator",
       line(17, {"tora.dat, data\\tora.dat"}),
       {{Severity::kError, kConfig, 17, "no \" , \""},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"empty destination",
       line(17, {"tora.dat , "}),
       {{Severity::kError, kConfig, 17, "the destination is empty"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"leaves the game folder",
       line(17, {"tora.dat , ..\\tora.dat"}),
       {{Severity::kError, kConfig, 17, "the destination leads out of its folder"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"missing source file",
       line(17, {"tori.dat , data\\tori.dat"}),
       {{Severity::kError, kConfig, 17, "Files\\tori.dat does not exist"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"missing source folder",
       line(18, {"tori , sprite\\tori"}),
       {{Severity::kError, kConfig, 18, "the folder Files\\tori does not exist"},
        {Severity::kWarning, "Files\\tora\\tora.sound", 0, "no line"},
        {Severity::kWarning, "Files\\tora\\tora.sprite", 0, "no line"}}},
      {"a .jpeg file, copied as the file it is",
       [&](InstallerFixture& f) {
         // The source really exists here, so its kind on disk decides and the name leads only to a
         // warning. The later case with the same line but no such file shows the name deciding
         // instead, and it ends in an error about a missing folder.
         line(17, {"pic.jpeg , sprite\\pic.jpeg"})(f);
         f.Package("pic.jpeg", "jpeg");
       },
       {{Severity::kWarning, kConfig, 17, "'pic.jpeg' is copied as the file it is, but older installers"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"a readme file, copied as the file it is",
       [&](InstallerFixture& f) {
         line(17, {"readme , data\\readme"})(f);
         f.Package("readme", "read me");
       },
       {{Severity::kWarning, kConfig, 17, "'readme' is copied as the file it is, but older installers"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"a missing source named like a file, judged a folder by its name",
       line(17, {"pic.jpeg , sprite\\pic.jpeg"}),
       {{Severity::kWarning, kConfig, 17, "'pic.jpeg' looks like a file's name"},
        {Severity::kError, kConfig, 17, "the folder Files\\pic.jpeg does not exist"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"a folder named v1.dat, copied as the folder it is",
       [&](InstallerFixture& f) {
         // The reverse of the case before: a name that looks like a file's, but a folder on disk.
         // The file written inside is what brings the folder into being.
         line(17, {"v1.dat , data\\v1.dat"})(f);
         f.Package("v1.dat/inner.txt", "x");
       },
       {{Severity::kWarning, kConfig, 17, "'v1.dat' is copied as the folder it is, but older installers"},
        {Severity::kWarning, "Files\\tora.dat", 0, "no line"}}},
      {"hidden file and sub-folder of a folder source",
       [](InstallerFixture& f) {
         f.Package("tora/.secret", "hidden");
         f.Package("tora/hits/hit.sound", "hit");
       },
       {{Severity::kWarning, kConfig, 18, "Files\\tora\\.secret is hidden and is not copied"},
        {Severity::kWarning, kConfig, 18, "the sub-folder Files\\tora\\hits is not copied"},
        {Severity::kWarning, "Files\\tora\\hits\\hit.sound", 0, "no line"}}},
      {"a file no line copies",
       [](InstallerFixture& f) { f.Package("notes.txt", "mine"); },
       {{Severity::kWarning, "Files\\notes.txt", 0, "no line of the copy script copies this file"}}},
      {"template without <id>",
       line(21, {"id: 7 file: data\\tora.dat"}),
       {{Severity::kWarning, kConfig, 20, "the entry has no <id>"}}},
      {"template with an empty line",
       line(21, {"id: <id>", "", "file: data\\tora.dat"}),
       {{Severity::kWarning, kConfig, 22, "an empty line in the entry"}}},
      {"template line ending in the separator",
       line(21, {"id: <id> <-------------->"}),
       {{Severity::kError, kConfig, 20, "would cut the item's record"}}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps one case's files from reaching the next.
    InstallerFixture f;
    WriteCleanPackage(f);
    c.make(f);
    ExpectFindings(c.what, CheckPackage(f.session, std::nullopt), c.findings);
  }
}

TEST(PackageCheck, LfLineEnds_NameTheFirstLineThatEndsSo) {
  InstallerFixture f;
  WriteCleanPackage(f);
  f.Package("Config.dat", Joined({kCleanConfig.begin(), kCleanConfig.begin() + 3}) +
                              Joined({kCleanConfig.begin() + 3, kCleanConfig.end()}, "\n"));
  const std::vector<Finding> findings = CheckPackage(f.session, std::nullopt);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].severity, Severity::kError);
  EXPECT_EQ(findings[0].line, 4u);
  EXPECT_NE(findings[0].text.find("ends with LF alone"), std::string::npos) << findings[0].text;
  // Nineteen lines end with LF alone, yet they must give a single finding and not one apiece.
  EXPECT_EQ(std::count_if(
                findings.begin(), findings.end(),
                [](const Finding& finding) { return finding.text.find("LF alone") != std::string::npos; }),
            1);
}

// These findings depend on the state of the game folder. The first case changes nothing and
// expects no error or warning, which proves that the clean package and WriteGame fit together.
TEST(PackageCheck, WithGameFolder_TellsWhatTheInstallMeets) {
  const Case cases[] = {
      {"fits", [](InstallerFixture&) {}, {}},
      {"destination folder missing",
       [](InstallerFixture& f) { f.Package("Config.dat", ConfigWith(17, {"tora.dat , chars\\tora.dat"})); },
       {{Severity::kError, kConfig, 17, "the game folder has no folder 'chars' to copy 'tora.dat' into"}}},
      {"folder above a folder destination missing",
       [](InstallerFixture& f) { f.Package("Config.dat", ConfigWith(18, {"tora , sprite\\chars\\tora"})); },
       {{Severity::kError, kConfig, 18, "no folder 'sprite\\chars' to make 'sprite\\chars\\tora' in"}}},
      {"files replaced",
       [](InstallerFixture& f) {
         f.game.Write("data/tora.dat", "older");
         f.game.Write("sprite/tora/tora.sound", "older");
       },
       {{Severity::kWarning, kConfig, 17, "the install replaces"},
        {Severity::kWarning, kConfig, 18, "the install replaces"}}},
      {"no object section",
       [](InstallerFixture& f) { f.game.Write("Data/Data.txt", "<background>\r\n<background_end>\r\n"); },
       {{Severity::kError, "game\\Data\\Data.txt", 0, "no line beginning with <object>"}}},
      {"already installed",
       [](InstallerFixture& f) {
         f.game.Write("Data/InstalledItems.txt", "header\r\n<-------------->\r\nTora\r\nid: 2\r\n\r\n");
       },
       {{Severity::kWarning, "game\\Data\\InstalledItems.txt", 0, "installed in this game folder already"}}},
  };
  for (const Case& c : cases) {
    InstallerFixture f;
    WriteCleanPackage(f);
    WriteGame(f);
    // Runs after WriteGame because some cases replace its Data.txt.
    c.make(f);
    const std::vector<Finding> findings = CheckPackage(f.session, f.game.str());
    ExpectFindings(c.what, findings, c.findings, f.game.str());
  }
}

// The check has to read the copy script as a whole: later lines can copy what a folder line leaves
// out, and earlier lines can make folders that later ones need. The last case is the
// counter-example, where the warning must remain.
TEST(PackageCheck, ASubFolderThatALaterLineCopies_OrAFolderNamedInAnotherCase_IsNoFinding) {
  const Case cases[] = {
      {"a sub-folder copied by a later line",
       [](InstallerFixture& f) {
         f.Package("zoe/a.dat", "a");
         f.Package("zoe/fx/b.dat", "b");
         f.Package("Config.dat", ConfigWith(18, {"zoe , sprite\\zoe", "zoe\\fx , sprite\\zoe\\fx"}));
       },
       {{Severity::kWarning, "Files\\tora\\tora.sound", 0, "no line"},
        {Severity::kWarning, "Files\\tora\\tora.sprite", 0, "no line"}}},
      {"a folder made by an earlier line, named in other letters and separators by a later one",
       [](InstallerFixture& f) {
         f.Package("zoe/a.dat", "a");
         f.Package("Config.dat", ConfigWith(18, {"zoe , sprite/zoe", "tora.dat , SPRITE\\ZOE\\tora.dat"}));
       },
       {{Severity::kWarning, "Files\\tora\\tora.sound", 0, "no line"},
        {Severity::kWarning, "Files\\tora\\tora.sprite", 0, "no line"}}},
      {"a sub-folder no line copies is still named",
       [](InstallerFixture& f) {
         f.Package("zoe/a.dat", "a");
         f.Package("zoe/fx/b.dat", "b");
         f.Package("Config.dat", ConfigWith(18, {"zoe , sprite\\zoe"}));
       },
       {{Severity::kWarning, kConfig, 18, "the sub-folder Files\\zoe\\fx is not copied"},
        {Severity::kWarning, "Files\\tora\\tora.sound", 0, "no line"},
        {Severity::kWarning, "Files\\tora\\tora.sprite", 0, "no line"},
        {Severity::kWarning, "Files\\zoe\\fx\\b.dat", 0, "no line"}}},
  };
  for (const Case& c : cases) {
    InstallerFixture f;
    WriteCleanPackage(f);
    WriteGame(f);
    c.make(f);
    ExpectFindings(c.what, CheckPackage(f.session, f.game.str()), c.findings, f.game.str());
  }
}

// Each case sets up one obstacle, expects exactly one error for it, and then installs for real on
// the same folders.
TEST(PackageCheck, WithGameFolder_FindsWhatStopsTheInstall_AsTheInstallDoes) {
  // A read-only file to replace, and a folder of the game that is a link out of it: --check --game
  // calls them errors, and the install refuses them with nothing changed.
  const struct StopCase {
    const char* what;
    const char* finding;
  } cases[] = {
      {"a read-only file to replace", "the install cannot replace"},
      {"a destination through a link out of the game folder", "a link that leads out of it"},
  };
  for (const StopCase& c : cases) {
    InstallerFixture f;
    WriteCleanPackage(f);
    WriteGame(f);
    testing::TempFolder outside;
    // Declared outside the branch so that the link object lives through both the check and the
    // install. It stays null in the read-only case.
    std::unique_ptr<testing::SymbolicLink> link;
    std::size_t line = 17;
    // The case's description picks the branch, so its opening words must keep matching this test.
    if (std::string(c.what).starts_with("a read-only")) {
      f.game.Write("data/tora.dat", "older");
      const std::filesystem::path file = f.game.path() / "data" / "tora.dat";
      // Takes away the write permission for everybody and leaves the other permissions as they
      // were.
      std::filesystem::permissions(file,
                                   std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                       std::filesystem::perms::others_write,
                                   std::filesystem::perm_options::remove);
      // A RuntimeError is the wanted result: it proves that the file really resists writing, so
      // the empty handler lets the case go on.
      try {
        f.fs.ProbeWrite(f.game.str() + "\\data\\tora.dat");
        continue;  // this user may write read-only files (root): the case runs for others and on Windows
      } catch (const RuntimeError&) {
      }
    } else {
      // WriteGame has made sprite as a real folder, which must go before a link can take its name.
      std::filesystem::remove_all(f.game.path() / "sprite");
      link = std::make_unique<testing::SymbolicLink>(outside.path(), f.game.path() / "sprite");
      if (!link->made()) continue;  // no symbolic link can be made here
      line = 18;
    }
    ExpectFindings(c.what, CheckPackage(f.session, f.game.str()),
                   {{Severity::kError, kConfig, line, c.finding}}, f.game.str());

    // The check got the game folder as an argument, but the install command gets only the session,
    // so the folder and the item's name are set in the window.
    f.window.path = f.game.str();
    f.window.name = "Tora";
    // Taken after all preparation and after the check, so a difference can only come from the
    // install. It covers the fixture's whole temporary folder, with the game folder inside it.
    const auto before = testing::SnapshotTree(f.temp.path());
    const HandlerOutcome outcome = testing::RunCommand(InstallCommand, f.session);
    auto after = testing::SnapshotTree(f.temp.path());
    after.erase("game/Data/InstalledItems.lock");  // made at the first change, and left for the next run
    EXPECT_EQ(after, before) << c.what << ": " << f.LastMessage() << outcome.error;
    // This folder lies in a temporary place of its own, which the snapshots do not cover. It would
    // hold files if the install had copied through the link.
    EXPECT_TRUE(std::filesystem::is_empty(outside.path())) << c.what;
  }
}

// Ids 1 and 2 are taken in the table, so the item is expected to get 3. The finding is a note,
// which ExpectFindings would drop, so the test takes it from the full list, where it comes last.
TEST(PackageCheck, WithGameFolder_NamesTheIdAndTheLineTheEntryFollows) {
  InstallerFixture f;
  WriteCleanPackage(f);
  WriteGame(f);
  f.game.Write("Data/Data.txt", "<object>\r\nid: 1 a\r\nid: 2 b\r\n<object_end>\r\n");
  const std::vector<Finding> findings = CheckPackage(f.session, f.game.str());
  ASSERT_FALSE(findings.empty());
  const Finding& table = findings.back();
  EXPECT_EQ(table.severity, Severity::kNote);
  EXPECT_EQ(table.file, f.game.str() + "\\Data\\Data.txt");
  EXPECT_EQ(table.line, 2u);
  EXPECT_NE(table.text.find("the item gets id 3 in the <object> section"), std::string::npos) << table.text;
}

}  // namespace
}  // namespace bnx
