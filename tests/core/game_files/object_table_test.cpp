/*
 * Checks the edits of the game's table: finding a free id in the section of an item type, filling
 * it into an entry, inserting the entry, and taking a record's lines out again. Type 2 works on
 * the background section, the other types used here on the object section. Most cases give the
 * table as lines, which go to the reference functions as they are and through Stored to the
 * functions that work on bytes; Rewritten then gives the bytes expected after an edit. Tests of
 * single rules come first, then random tables compare both sides, and the last cases deal with
 * empty lines and lone line breaks inside a record.
 */
#include "core/game_files/object_table.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "reference_table.hpp"

// The cases hold for the table's bytes, as the commands edit them, and for the reference model of the
// rules over the table's lines, which the random tables and the fuzz target compare the bytes against.
namespace bnx {
namespace {

using Lines = std::vector<std::string>;
using Ids = std::vector<int>;

// The table as the game stores its lines: every line followed by CR LF.
std::string Stored(const Lines& lines) { return reference::JoinWithCrLf(lines); }

// What a rewrite of the table leaves: its lines stored, then the one more CR LF of a whole-file write.
std::string Rewritten(const Lines& lines) { return Stored(lines) + "\r\n"; }

// The table's bytes with the entry, as the install writes them; none when it refuses the table.
std::optional<std::string> WithEntry(const std::string& table, int type, std::string_view entry) {
  // The result is made of ranges that can point into the table's bytes. Joined() copies them into
  // one string, so what is returned no longer depends on the table.
  const auto text = TableWithEntry(table, type, entry);
  return text ? std::optional<std::string>(text->Joined()) : std::nullopt;
}

// A section of the item type holding one line for each of the ids.
std::string SectionOfIds(const Ids& used, int type) {
  // The ids are written as bare numbers in the order given, duplicates included. Any type but 2
  // gives an object section, as in the functions under test.
  Lines lines = {type == 2 ? "<background>" : "<object>"};
  for (int id : used) lines.push_back(std::to_string(id));
  lines.push_back(type == 2 ? "<background_end>" : "<object_end>");
  return Stored(lines);
}

TEST(TablePath, IsBelowTheGameFolder) { EXPECT_EQ(TablePath("C:\\Game"), "C:\\Game\\Data\\Data.txt"); }

TEST(UsedIds, AreTheFirstDigitRunOfEachSectionLine) {
  // In the first case "a12b 7" gives 12 and not 7, "007" gives 7, "none" gives nothing, and the 5
  // behind the end line is not reached. A first number above 32767 leaves its line without an id:
  // in "40000 then 5" the 5 is not tried instead. The size is judged by value and not by the count
  // of digits, so the long run of zeros before 12 still gives 12.
  struct Case {
    const char* what;
    Lines lines;
    int type;
    Ids ids;
  } cases[] = {
      {"first run, leading zeros, no digits",
       {"x", "<object>", "a12b 7", "007", "none", "<object_end>", "5"},
       0,
       {12, 7}},
      {"head line number counts", {"<object> 3 objects", "4", "<object_end>"}, 0, {3, 4}},
      {"end line before the head stops", {"<object_end>", "<object>", "4"}, 0, {}},
      {"end line with a blank or capitals is none",
       {"<object>", "1", "<object_end> ", "<OBJECT_END>", "2"},
       0,
       {1, 2}},
      {"no head line", {"1", "2", "<object_end>"}, 0, {}},
      {"no end line reads to the end", {"<object>", "1", "<background>", "2"}, 0, {1, 2}},
      {"backgrounds have their own section",
       {"<object>", "1", "2", "<object_end>", "<background>", "9", "<background_end>"},
       2,
       {9}},
      {"objects ignore backgrounds",
       {"<background>", "9", "<background_end>", "<object>", "3", "<object_end>"},
       1,
       {3}},
      {"numbers above 32767 are no ids",
       {"<object>", "32767", "32768", "40000 then 5", "99999999999999999999", "0000000000000000000012"},
       0,
       {32767, 12}},
      {"duplicates kept", {"<object>", "2", "2"}, -1, {2, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reference::GetUsedIds(c.lines, c.type), c.ids) << c.what;
    const std::string table = Stored(c.lines);
    // FindFreeId gives no list of the ids it met, so the bytes are checked through the free id
    // that the expected list leaves.
    EXPECT_EQ(FindFreeId(LineRange(table), c.type), reference::GetFreeId(c.ids, c.type)) << c.what;
  }
}

// The ids are chosen so that a misread line changes the answer. In the first case 1, 2 and 3 are
// taken and 4 is free; counting the 4 behind the end line would give 5. In the case of numbers
// above 32767, taking the second number of "40000 then 4" or of "3 4" would also give 5.
TEST(FindFreeId, SkipsEveryIdOfTheSectionAndNoOther) {
  // Ids around the section's, and lines that do not count, with the free id they leave.
  struct Case {
    const char* what;
    Lines lines;
    int type;
    int id;
  } cases[] = {
      {"first run, leading zeros, no digits",
       {"x 9", "<object>", "a1b 7", "002", "none", "3", "<object_end>", "4"},
       0,
       4},
      {"head line number counts", {"<object> 1 objects", "2", "3", "<object_end>", "4"}, 0, 4},
      {"end line before the head stops", {"<object_end>", "<object>", "1", "2"}, 0, 1},
      {"end line with a blank or capitals is none",
       {"<object>", "1", "<object_end> ", "<OBJECT_END>2", "3"},
       0,
       4},
      {"no end line reads to the end", {"<object>", "1", "<background>", "2", "<background_end>", "3"}, 0, 4},
      {"backgrounds have their own section",
       {"<object>", "4", "<object_end>", "<background>", "1", "3", "2", "<background_end>"},
       2,
       4},
      {"objects ignore backgrounds", {"<background>", "1", "<background_end>", "<object>", "2"}, 0, 1},
      {"numbers above 32767 are no ids",
       {"<object>", "32768", "40000 then 4", "99999999999999999999", "0000000000000000000001", "2", "3 4"},
       0,
       4},
      {"duplicates", {"<object>", "2", "1", "2", "3", "1"}, -1, 4},
      {"weapons", {"<object>", "1", "101", "x 102", "103", "<object_end>"}, 1, 104},
  };
  for (const auto& c : cases) {
    const std::string table = Stored(c.lines);
    EXPECT_EQ(FindFreeId(LineRange(table), c.type), c.id) << c.what;
    // The reference works in two steps, first the list of used ids and then the gap in it, while
    // FindFreeId does both over the bytes.
    EXPECT_EQ(reference::GetFreeId(reference::GetUsedIds(c.lines, c.type), c.type), c.id) << c.what;
  }
}

TEST(FreeId, IsTheSmallestUnusedIdAboveTheThreshold) {
  struct Case {
    Ids used;
    int type;
    int id;
  } cases[] = {
      {{1, 2, 3, 5}, 0, 4},   {{}, 0, 1},   {{1, 2, 3, 4}, 0, 5}, {{5, 101, 102, 150}, 1, 103},
      {{1, 50, 100}, 1, 101}, {{}, 1, 101}, {{0, 2}, 2, 1},       {{3, 1, 1, 2}, -7, 4},
      {{101}, 0, 1},          {{0}, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reference::GetFreeId(c.used, c.type), c.id) << "type " << c.type;
    const std::string table = SectionOfIds(c.used, c.type);
    EXPECT_EQ(FindFreeId(LineRange(table), c.type), c.id) << "type " << c.type;
  }
}

TEST(FreeId, IsNoneWhenEveryIdUpTo32767IsTaken) {
  Ids fighters;
  for (int id = 1; id <= kHighestId; ++id) fighters.push_back(id);
  Ids weapons(fighters.begin() + 100, fighters.end());  // 101 and up; 1 to 100 do not count
  // Holds 1 to 32766, so that the highest id itself must still be given out.
  Ids allButTheLast(fighters.begin(), fighters.end() - 1);
  const struct Case {
    Ids used;
    int type;
    // None stands for a full section; a number beyond kHighestId would not be read back as an id.
    std::optional<int> id;
  } cases[] = {
      {fighters, 0, std::nullopt},
      {weapons, 1, std::nullopt},
      {weapons, 0, 1},
      {allButTheLast, 0, kHighestId},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reference::GetFreeId(c.used, c.type), c.id) << "type " << c.type;
    const std::string table = SectionOfIds(c.used, c.type);
    EXPECT_EQ(FindFreeId(LineRange(table), c.type), c.id) << "type " << c.type;
  }
}

TEST(MakeEntry, ReplacesEveryLowerCasePlaceholder) {
  // Both places get the number, and the line break between them stays as it is.
  EXPECT_EQ(MakeEntry("id=<id>\r\nfile <id>.dat", 7), "id=7\r\nfile 7.dat");
  // The placeholder is matched with its case and its closing bracket, so these near forms stay in
  // the text.
  EXPECT_EQ(MakeEntry("<ID> <Id> <id", 7), "<ID> <Id> <id");
  EXPECT_EQ(MakeEntry("plain", 31), "plain");
}

// For objects the entry goes behind the first line after the head, for backgrounds behind the
// eighth. Further head lines of the same kind are passed over in the count: with "1",
// "<background>", "2" to "9" after the head, the eight counted lines are 1 to 8 and the entry
// stands before "9". Other lines count whether or not they hold an id.
TEST(TableWithEntry, PlacesTheEntryAfterTheOffsetLine) {
  struct Case {
    const char* what;
    Lines lines;
    int type;
    std::string entry;
    Lines result;
  } cases[] = {
      {"object: after the first line after the head",
       {"top", "<object> list", "1 a", "2 b", "<object_end>"},
       0,
       "5 e",
       {"top", "<object> list", "1 a", "5 e", "2 b", "<object_end>"}},
      {"two lines, both before the next line",
       {"<object>", "1 a", "2 b", "<object_end>"},
       1,
       "101 w\r\n  more",
       {"<object>", "1 a", "101 w", "  more", "2 b", "<object_end>"}},
      {"background: after the eighth line",
       {"<object>", "1", "<object_end>", "<background>", "1", "2", "3", "4", "5", "6", "7", "8", "9",
        "<background_end>"},
       2,
       "10",
       {"<object>", "1", "<object_end>", "<background>", "1", "2", "3", "4", "5", "6", "7", "8", "10", "9",
        "<background_end>"}},
      {"a line without digits counts",
       {"<object>", "-- none --", "1"},
       0,
       "2",
       {"<object>", "-- none --", "2", "1"}},
      {"a later head line is not counted",
       {"<background>", "1", "<background>", "2", "3", "4", "5", "6", "7", "8", "9"},
       2,
       "x",
       {"<background>", "1", "<background>", "2", "3", "4", "5", "6", "7", "8", "x", "9"}},
      {"only the first section gets it",
       {"<object>", "1", "<object_end>", "<object>", "2", "<object_end>"},
       0,
       "3",
       {"<object>", "1", "3", "<object_end>", "<object>", "2", "<object_end>"}},
      {"an empty entry is one empty line", {"<object>", "1"}, 0, "", {"<object>", "1", ""}},
      {"an entry with an empty line keeps it",
       {"<object>", "1"},
       0,
       "a\r\n\r\nb",
       {"<object>", "1", "a", "", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reference::InsertEntry(c.lines, c.type, c.entry), c.result) << c.what;
    // The comparison also fails when WithEntry gives none, since an empty optional equals no
    // string.
    EXPECT_EQ(WithEntry(Stored(c.lines), c.type, c.entry), Rewritten(c.result)) << c.what;
  }
}

// When the section's end line comes before the count is reached, the entry goes directly before
// it: a background section of three lines gets it as the fourth. Without an end line it goes to
// the end of the table. The end line of the other section is an ordinary line here, so it uses up
// the one line an object entry skips and the entry lands behind it.
TEST(TableWithEntry, PutsTheEntryAtTheEndOfAShortSection) {
  struct Case {
    const char* what;
    Lines lines;
    int type;
    Lines result;
  } cases[] = {
      {"empty object section", {"<object>", "<object_end>", "9"}, 0, {"<object>", "E", "<object_end>", "9"}},
      {"short background section",
       {"<background>", "1", "2", "3", "<background_end>", "<object>", "4"},
       2,
       {"<background>", "1", "2", "3", "E", "<background_end>", "<object>", "4"}},
      {"no end line, table ends", {"x", "<background>", "1", "2"}, 2, {"x", "<background>", "1", "2", "E"}},
      {"head line last", {"<object>"}, 0, {"<object>", "E"}},
      {"another section's end line is no end",
       {"<object>", "<background_end>"},
       0,
       {"<object>", "<background_end>", "E"}},
      {"exactly long enough is not short",
       {"<background>", "1", "2", "3", "4", "5", "6", "7", "8", "<background_end>"},
       2,
       {"<background>", "1", "2", "3", "4", "5", "6", "7", "8", "E", "<background_end>"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reference::InsertEntry(c.lines, c.type, "E"), c.result) << c.what;
    EXPECT_EQ(WithEntry(Stored(c.lines), c.type, "E"), Rewritten(c.result)) << c.what;
  }
}

TEST(TableWithEntry, GivesNoneWithoutAHeadLine) {
  // A head line is known by how it begins, with exact case: "<object>s" is one, while " <object>",
  // "<objects>" and "<Background>" are not.
  const struct Case {
    Lines lines;
    int type;
    bool head;
  } cases[] = {
      {{"<background>", "1", "<background_end>"}, 0, false},
      {{"<object>", "1", "<object_end>", "<Background>"}, 2, false},
      {{}, 1, false},
      {{" <object>", "<objects>"}, 0, false},
      {{"x", "<object>s"}, 0, true},
  };
  for (const auto& c : cases) {
    const std::string table = Stored(c.lines);
    const std::string what = ::testing::PrintToString(table);
    EXPECT_EQ(HasHeadLine(LineRange(table), c.type), c.head) << what;
    // The insertion must refuse the table in exactly the cases where HasHeadLine is false, so that
    // checking beforehand and editing cannot disagree.
    EXPECT_EQ(WithEntry(table, c.type, "E").has_value(), c.head) << what;
    EXPECT_EQ(reference::HasHeadLine(c.lines, c.type), c.head) << what;
    EXPECT_EQ(reference::InsertEntry(c.lines, c.type, "E").has_value(), c.head) << what;
  }
}

// The record is first looked for as one block, its lines in order with nothing but empty lines
// between them. In the first case the block "7 item", "}" goes and the "}" further up stays.
// Without such a block each recorded line takes its first occurrence still left: a, b, a out of b,
// x, a, y, b, a, a leaves x, y, b, a.
TEST(TableWithoutLines, RemovesTheFirstBlockOfTheRecordOnly) {
  struct Case {
    const char* what;
    Lines lines;
    Lines recorded;
    Lines result;
  } cases[] = {
      {"a recorded line that also stands elsewhere survives there",
       {"<object>", "}", "1 game", "7 item", "}", "2 other", "}"},
       {"7 item", "}"},
       {"<object>", "}", "1 game", "2 other", "}"}},
      {"the first of two equal blocks", {"a", "b", "x", "a", "b"}, {"a", "b"}, {"x", "a", "b"}},
      {"blocks may hold empty table lines, which stay",
       {"<object>", "1", "7 item", "", "  7 more", "2"},
       {"7 item", "  7 more"},
       {"<object>", "1", "", "2"}},
      {"apart: each line as often as recorded, first occurrences first",
       {"b", "x", "a", "y", "b", "a", "a"},
       {"a", "b", "a"},
       {"x", "y", "b", "a"}},
      {"case and trailing blanks differ", {"Item 7", "item 7 ", "item 7"}, {"item 7"}, {"Item 7", "item 7 "}},
      {"an empty record removes nothing", {"a", "", "b"}, {}, {"a", "", "b"}},
      {"lines not in the table", {"a", "b"}, {"c"}, {"a", "b"}},
      {"blank lines are lines too", {"  ", "a", "  "}, {"  "}, {"a", "  "}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reference::RemoveLines(c.lines, c.recorded), c.result) << c.what;
    const std::string table = Stored(c.lines);
    // The table ends in one more CR LF even where nothing was removed, as the cases with an empty
    // record and with unknown lines expect.
    EXPECT_EQ(TableWithoutLines(table, c.recorded).Joined(), Rewritten(c.result)) << c.what;
  }
}

TEST(TableEdits, AgreeWithTheReferenceModelOnAnyTable) {
  // Tables put together at random from the lines that matter: ended by CR LF (the form the rewrite
  // keeps as ranges of the old bytes); by CR LF, a lone CR or nothing, with LF an ordinary character; or
  // by a lone LF each, which the game and the rewrite then take as the line end.
  const std::string lines[] = {"<object>",
                               "<object_end>",
                               "<background>",
                               "<background_end>",
                               "id: 1 x",
                               "id: 2  type: 0",
                               "7",
                               "",
                               " <object>",
                               "a"};
  // CR LF is listed five times so that it stays the usual break. The empty string joins two pieces
  // into one line, as "7" and "a" into "7a".
  const std::string breaks[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r", ""};
  // Among the records are one without lines and one that needs the same line twice.
  const std::vector<Lines> recorded = {{"7"}, {"id: 1 x", "7"}, {}, {"a", "a"}, {"id: 2  type: 0", "a"}};
  // With a fixed seed the generator gives the same numbers on each platform, and taking remainders
  // keeps it so, where the standard distributions may differ between libraries. A failing round
  // can therefore be repeated.
  std::mt19937 random(20261222);
  for (int round = 0; round < 5000; ++round) {
    std::string bytes;
    // Gives 0 to 9 lines, so tables of zero bytes are among those tried.
    const int count = static_cast<int>(random() % 10);
    const int form = round % 3;
    for (int i = 0; i < count; ++i) {
      bytes += lines[random() % std::size(lines)];
      bytes += form == 0 ? "\r\n" : form == 1 ? breaks[random() % std::size(breaks)] : "\n";
    }
    // With lone LFs the table keeps its bytes: its edited lines each followed by LF, nothing added.
    const bool lfEnded = bytes.find('\n') != std::string::npos && form == 2;
    // The model's own split takes LF as an ordinary character, so for an LF table the lines have
    // to be cut here before the model can apply its rules to them.
    Lines split = lfEnded ? SplitAt(bytes, "\n") : reference::SplitLines(bytes);
    if (lfEnded) split.pop_back();  // the empty piece after the last LF
    const auto join = [&](const Lines& edited) {
      std::string text;
      for (const auto& line : edited) text += line + (lfEnded ? "\n" : "\r\n");
      return lfEnded ? text : text + "\r\n";
    };
    const std::string what = "table: " + ::testing::PrintToString(bytes);
    for (int type : {0, 1, 2}) {
      // TableLines reads the lines here because the table may have lone LFs as line ends, which
      // the split made above takes into account.
      ASSERT_EQ(FindFreeId(TableLines(bytes), type),
                reference::GetFreeId(reference::GetUsedIds(split, type), type))
          << what;
      ASSERT_EQ(HasHeadLine(TableLines(bytes), type), reference::HasHeadLine(split, type)) << what;
      // The entry holds a CR LF whatever the table's form. The model makes two lines of it and
      // join gives each the table's own line end, so an LF table must receive "id: 9\nE\n".
      const auto expected = reference::InsertEntry(split, type, "id: 9\r\nE");
      ASSERT_EQ(WithEntry(bytes, type, "id: 9\r\nE"),
                expected ? std::optional<std::string>(join(*expected)) : std::nullopt)
          << what;
    }
    for (const Lines& record : recorded) {
      ASSERT_EQ(TableWithoutLines(bytes, record).Joined(), join(reference::RemoveLines(split, record)))
          << what;
    }
  }
}

TEST(TableWithEntry, LeavesATableInItsFormAsTwoRangesAroundTheEntry) {
  const std::string table = "<object>\r\nid: 1\r\nid: 2\r\n<object_end>\r\n";
  const auto inserted = TableWithEntry(table, 0, "id: 3");
  ASSERT_TRUE(inserted);
  const auto pieces = inserted->Pieces();
  // Four pieces: the table up to the insertion, the entry with its line end, the rest of the
  // table, and the closing CR LF. The count is asserted because each piece is indexed below.
  ASSERT_EQ(pieces.size(), 4u);
  // Comparing addresses shows that the old bytes are referred to and not copied, so the table has
  // to outlive the result.
  EXPECT_EQ(pieces[0].data(), table.data());
  EXPECT_EQ(pieces[0], "<object>\r\nid: 1\r\n");
  EXPECT_EQ(pieces[1], "id: 3\r\n");
  // The first piece is 17 bytes long, 10 for the head line and 7 for "id: 1", so the third begins
  // at offset 17 with "id: 2". No byte of the table is lost or doubled between the two.
  EXPECT_EQ(pieces[2].data(), table.data() + pieces[0].size());
  EXPECT_EQ(pieces[3], "\r\n");
}

}  // namespace
}  // namespace bnx

namespace bnx {
namespace {

TEST(TableWithoutLines, FindsTheRecordsBlockAcrossAnEmptyLineBesideEqualLinesOfOtherItems) {
  // The record "7 item", "}" stands with an empty line inside it; the game's and another item's "}"
  // stand before and after it.
  struct Case {
    const char* what;
    std::string table;
    std::string result;
  } cases[] = {
      {"CR LF lines", "<object>\r\n}\r\n1 game\r\n}\r\n7 item\r\n\r\n}\r\n2 other\r\n}\r\n",
       "<object>\r\n}\r\n1 game\r\n}\r\n\r\n2 other\r\n}\r\n\r\n"},
      {"lines ended by a lone CR", "<object>\r}\r1 game\r7 item\r\r}\r2 other\r}\r",
       "<object>\r\n}\r\n1 game\r\n\r\n2 other\r\n}\r\n\r\n"},
      {"LF lines", "<object>\n}\n1 game\n7 item\n\n}\n2 other\n}\n", "<object>\n}\n1 game\n\n2 other\n}\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TableWithoutLines(c.table, {"7 item", "}"}).Joined(), c.result) << c.what;
  }
}

}  // namespace
}  // namespace bnx

namespace bnx {
namespace {

TEST(TableWithoutLines, TakesAwayAWholeRecordedLineThatHoldsALoneLf) {
  // An installer that reads LF as an ordinary character installs an entry line holding one, and its
  // record keeps it as one line; the table is then read with lone LFs as line ends, where that line
  // stands for two or more. The uninstall takes all of it away, as the rules over the table's lines do.
  struct Case {
    const char* what;
    std::string table;
    Lines recorded;
    std::string result;
  } cases[] = {
      {"in a block",
       "<object>\r\n1 a\r\n10 a\r\n\n10 b\r\n2 b\r\n",
       {"10 a", "\n10 b"},
       "<object>\r\n1 a\r\n2 b\r\n"},
      {"apart", "<object>\r\n\n10 b\r\nx\r\n10 a\r\n", {"10 a", "\n10 b"}, "<object>\r\nx\r\n"},
      {"an LF at the line's end", "<object>\r\n10 a\n\r\nz\r\n", {"10 a\n"}, "<object>\r\nz\r\n"},
      {"two LFs", "<object>\r\n10\n\na\r\nz\r\n", {"10\n\na"}, "<object>\r\nz\r\n"},
      {"apart, the longer match first", "10 a\n10 b\r\nx\r\n10 a\r\n", {"10 a", "10 a\n10 b"}, "x\r\n"},
      {"its bytes, but not up to a line end",
       "<object>\r\n10 a\n10 bc\r\n",
       {"10 a\n10 b"},
       "<object>\r\n10 a\n10 bc\r\n"},
      {"a lone CR in it matches no line",
       "<object>\r\n10 a\n\rb\r\n",
       {"10 a\n\rb"},
       "<object>\r\n10 a\n\rb\r\n"},
  };
  for (const auto& c : cases) {
    // These tables hold a lone LF, so the result is expected without the closing CR LF that a
    // rewrite into the stored form adds.
    EXPECT_EQ(TableWithoutLines(c.table, c.recorded).Joined(), c.result) << c.what;
    // The model splits at CR LF and lone CR and keeps LF inside a line, so a recorded line with an
    // LF is a single line to it. The expected bytes are split in the same way, which makes this a
    // comparison of lines and leaves the line ends to the check above.
    EXPECT_EQ(reference::RemoveLines(reference::SplitLines(c.table), c.recorded),
              reference::SplitLines(c.result))
        << c.what;
  }
  // A table a Linux editor saved keeps its lines ended by LF, and its entry goes line by line.
  EXPECT_EQ(TableWithoutLines("<object>\n1 a\n10 a\n\n10 b\n", {"10 a", "10 b"}).Joined(),
            "<object>\n1 a\n\n");
}

}  // namespace
}  // namespace bnx
