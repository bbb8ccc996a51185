// The ledger's records with their lines, and the places of their entries in the table, as --list and
// --verify read them.
#include <gtest/gtest.h>

#include "core/game_files/ledger.hpp"
#include "core/game_files/ledger_records.hpp"
#include "core/game_files/table_entries.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

using Lines = std::vector<std::string>;
const std::string kHead =
    "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n";
const std::string kSep = "<-------------->\r\n";

// One ledger and the records it must give. Line numbers count from 1 over the whole ledger: line
// is that of the record's name, and at runs parallel to recorded with the number of each recorded
// line.
struct RecordsCase {
  const char* what;
  std::string ledger;
  struct Expected {
    std::string name;
    std::size_t line;
    Lines recorded;
    std::vector<std::size_t> at;
  };
  std::vector<Expected> records;
};

TEST(ReadRecords, GivesEachRecordWithItsLines_AsTheUninstallFindsIt) {
  const RecordsCase cases[] = {
      {"stored form",
       kHead + kSep + "A\r\na1\r\na2\r\n" + kSep + "B\r\nb1\r\n\r\n",
       {{"A", 4, {"a1", "a2"}, {5, 6}}, {"B", 8, {"b1"}, {9}}}},
      {"no record", kHead + "\r\n", {}},
      {"empty lines inside a record are not recorded, but counted",
       kHead + kSep + "A\r\n\r\na1\r\n\r\n",
       {{"A", 4, {"a1"}, {6}}}},
      {"lines ended by a lone CR, as a hand edit leaves them",
       "h1\rh2\r" + std::string("<-------------->\r") + "A\ra1\r",
       {{"A", 4, {"a1"}, {5}}}},
      {"a separator at a line's end splits there",
       kHead + "x<-------------->\r\nA\r\na1\r\n",
       {{"A", 4, {"a1"}, {5}}}},
      {"a part without text is no record", kHead + kSep + kSep + "A\r\n", {{"A", 5, {}, {}}}},
      {"a last line without a line break", kHead + kSep + "A\r\na1", {{"A", 4, {"a1"}, {5}}}},
  };
  for (const RecordsCase& c : cases) {
    LedgerLines lines;
    lines.text = c.ledger;
    const std::vector<LedgerRecord> records = ReadRecords(lines);
    // The loop below indexes both lists with the same i, so a difference in size has to end the
    // test here.
    ASSERT_EQ(records.size(), c.records.size()) << c.what;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].name, c.records[i].name) << c.what;
      EXPECT_EQ(records[i].line, c.records[i].line) << c.what;
      const Lines recorded(records[i].recorded.begin(), records[i].recorded.end());
      EXPECT_EQ(recorded, c.records[i].recorded) << c.what;
      EXPECT_EQ(std::vector<std::size_t>(records[i].recordedAt.begin(), records[i].recordedAt.end()),
                c.records[i].at)
          << c.what;
      // The record an uninstall would take out holds the same lines.
      const std::optional<RecordRemoval> removal = RemoveRecord(c.ledger, records[i].name);
      // The removal looks the record up by its name and would take the upper one of two equal
      // names, so the comparison needs ledgers that do not repeat a name.
      ASSERT_TRUE(removal) << c.what;
      EXPECT_EQ(removal->recorded, recorded) << c.what;
    }
  }
}

struct PlaceCase {
  const char* what;
  std::string table;
  std::vector<Lines> entries;
  struct Expected {
    std::size_t line;
    std::string section;
    std::optional<int> id;
    Lines missing;
  };
  std::vector<Expected> places;
};

TEST(PlaceEntries, FindsTheSectionAndIdOfEachEntry) {
  const std::string table =
      "head\r\n<object> objects\r\nid: 1 a\r\nid: 3 tora\r\nextra\r\n<object_end>\r\nid: 5 loose\r\n"
      "<background>\r\nid: 40 bg\r\n<background_end>\r\n";
  const PlaceCase cases[] = {
      {"in each section and outside",
       table,
       {{"id: 3 tora", "extra"}, {"id: 40 bg"}, {"id: 5 loose"}},
       {{4, "<object>", 3, {}}, {9, "<background>", 40, {}}, {7, "", 5, {}}}},
      {"missing whole, or a line of it",
       table,
       {{"id: 9 gone"}, {"id: 3 tora", "gone"}},
       {{0, "", std::nullopt, {"id: 9 gone"}}, {4, "<object>", 3, {"gone"}}}},
      {"two items with one line: the second finds none",
       table,
       {{"id: 1 a"}, {"id: 1 a"}},
       {{3, "<object>", 1, {}}, {0, "", std::nullopt, {"id: 1 a"}}}},
      {"the second item with a line finds none, though another line stands twice",
       "<object>\r\nid: 3 tora\r\nextra\r\nid: 3 tora\r\n<object_end>\r\n",
       {{"id: 3 tora"}, {"extra"}, {"extra"}},
       {{2, "<object>", 3, {}}, {3, "<object>", std::nullopt, {}}, {0, "", std::nullopt, {"extra"}}}},
      {"the id is that of the first line found that has one",
       table,
       {{"extra", "id: 3 tora"}},
       {{5, "<object>", 3, {}}}},
      {"a number above 32767 is no id",
       "<object>\r\nid: 99999 x\r\n<object_end>\r\n",
       {{"id: 99999 x"}},
       {{2, "<object>", std::nullopt, {}}}},
      {"a table with lone LF line ends, read as the game reads it",
       "<object>\nid: 1 a\nid: 2 b\n<object_end>\n",
       {{"id: 2 b"}},
       {{3, "<object>", 2, {}}}},
      {"no table", "", {{"id: 1 a"}}, {{0, "", std::nullopt, {"id: 1 a"}}}},
  };
  for (const PlaceCase& c : cases) {
    std::vector<std::vector<std::string_view>> views;
    for (const Lines& entry : c.entries) views.emplace_back(entry.begin(), entry.end());
    // The spans point into views, whose string views point into the strings of c.entries, so both
    // must stay alive and unchanged until the places have been compared.
    const std::vector<std::span<const std::string_view>> entries(views.begin(), views.end());
    std::vector<std::string_view> missing;
    const std::vector<EntryPlace> places = PlaceEntries(c.table, entries, missing);
    ASSERT_EQ(places.size(), c.places.size()) << c.what;
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].line, c.places[i].line) << c.what << " #" << i;
      EXPECT_EQ(places[i].section, c.places[i].section) << c.what << " #" << i;
      EXPECT_EQ(places[i].id, c.places[i].id) << c.what << " #" << i;
      EXPECT_EQ(Lines(places[i].missing.begin(), places[i].missing.end()), c.places[i].missing)
          << c.what << " #" << i;
    }
  }
}

}  // namespace
}  // namespace bnx
