#include "core/game_files/ledger.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>

#include "core/errors.hpp"
#include "core/text/text_lines.hpp"
#include "installer_fixture.hpp"
#include "reference_text.hpp"

namespace bnx {
namespace {

using testing::InstallerFixture;
using Lines = std::vector<std::string>;

const std::string kH1 = "This file documents the installed items in the game.\r\n";
const std::string kH2 = "Do not touch or delete this file!\r\n";
const std::string kSep = "<-------------->\r\n";
const std::string kEmpty = kH1 + kH2 + "\r\n";
// The stored form holding the records A (a1) and B (b1).
const std::string kAB = kH1 + kH2 + kSep + "A\r\na1\r\n" + kSep + "B\r\nb1\r\n\r\n";

TEST(LedgerPath, LiesInTheDataFolder) {
  EXPECT_EQ(LedgerPath("C:\\Game"), "C:\\Game\\Data\\InstalledItems.txt");
}

TEST(SplitParts, SplitsAtSeparatorLinesOnly) {
  EXPECT_EQ(SplitParts(""), Lines{});
  EXPECT_EQ(SplitParts(kEmpty), Lines{kEmpty});
  EXPECT_EQ(SplitParts(kAB), (Lines{kH1 + kH2, "A\r\na1\r\n", "B\r\nb1\r\n\r\n"}));
  // A line that merely ends in the separator also ends a part; one that only starts with it does not.
  EXPECT_EQ(SplitParts("x<-------------->\r\nA\r\n"), (Lines{"x", "A\r\n"}));
  EXPECT_EQ(SplitParts("<-------------->x\r\n"), Lines{"<-------------->x\r\n"});
  EXPECT_EQ(SplitParts("<--------------->\r\n"), Lines{"<--------------->\r\n"});
}

TEST(FirstLine, IsTheTextUpToTheFirstLineBreak) {
  EXPECT_EQ(FirstLine("A\r\na1\r\n"), "A");
  EXPECT_EQ(FirstLine("A\na1\r\n"), "A\na1");
  EXPECT_EQ(FirstLine("no break"), "no break");
  EXPECT_EQ(FirstLine(""), "");
  EXPECT_EQ(FurtherLines("A\r\na1\r\n \r\na2\r\n\r\n"), (Lines{"a1", " ", "a2", "", ""}));
  EXPECT_EQ(FurtherLines("A"), Lines{});
  EXPECT_EQ(FurtherLines(""), Lines{});
}

TEST(FindRecord, ComparesTheNameLinesOfTheRecordsExactly) {
  struct Case {
    const char* what;
    std::string ledger;
    std::string name;
    std::size_t index;
  } cases[] = {
      {"first record", kAB, "A", 1},
      {"second record", kAB, "B", 2},
      {"other case", kAB, "a", 0},
      {"trailing blank", kAB, "A ", 0},
      {"an entry line is no name", kAB, "a1", 0},
      {"the header is no record", kAB, "This file documents the installed items in the game.", 0},
      {"zero bytes", "", "A", 0},
      {"header only", kEmpty, "", 0},
      {"two records of the name: the first", kH1 + kSep + "A\r\nx\r\n" + kSep + "A\r\ny\r\n", "A", 1},
      {"a name of several lines", kAB, "A\r\na1", 0},
      {"a part without text never matches", kSep + kSep + "A\r\n", "", 0},
      {"after a part without text", kSep + kSep + "A\r\n", "A", 2},
      {"a record with an empty name line", kSep + "\r\nx\r\n", "", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindRecord(SplitParts(RebuildText(c.ledger)), c.name), c.index) << c.what;
}

TEST(HoldsRecord, AgreesWithFindRecordOnTheRebuiltParts) {
  // Ledgers put together at random from the pieces that matter: separators whole and cut, line breaks
  // of every kind, names, empty lines. The check on the bytes must answer as the parts do.
  const std::string pieces[] = {
      "<-------------->", "<--------------", "->", "A", "x", "", "\r\n", "\r", "\n", " "};
  // Names that end in the separator or in part of it, or begin or end with a bare LF, meet the bytes
  // around a line break in every way a search for the name could misread.
  const std::string names[] = {"A",   "",    "x",   "A\r\nx", "<-------------->", "A<-------------->",
                               "\nA", "A\n", "A\r", "->",     "<--------------",  "A<--------------"};
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 14);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
    for (const std::string& name : names) {
      ASSERT_EQ(HoldsRecord(bytes, name), FindRecord(SplitParts(RebuildText(bytes)), name) != 0)
          << "ledger: " << ::testing::PrintToString(bytes) << " name: " << ::testing::PrintToString(name);
    }
  }
}

// What an uninstall finds and leaves by the ledger's parts: the reference for RemoveRecord.
struct ReferenceRemoval {
  bool found = false;
  Lines recorded;
  std::string ledger;
};
ReferenceRemoval RemoveByParts(std::string_view bytes, std::string_view name) {
  const Lines parts = SplitParts(RebuildText(bytes));
  const std::size_t index = FindRecord(parts, name);
  ReferenceRemoval removal;
  if (index == 0) return removal;
  removal.found = true;
  for (auto& line : FurtherLines(parts[index])) {
    if (!line.empty()) removal.recorded.push_back(line);
  }
  removal.ledger = LedgerWithoutRecord(parts, index);
  return removal;
}

TEST(RemoveRecord, AgreesWithTheRemovalByParts) {
  // Ledgers of whole lines ended by CR LF (the stored form, walked in place), now and then with another
  // break or a separator inside a line (rebuilt and split), put together at random.
  const std::string lines[] = {"<-------------->", "A", "x", "", "a1", " ", "x<-------------->",
                               "<--------------"};
  const std::string breaks[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r\n", "\r", "\n", ""};
  const std::string names[] = {"A", "", "x", "<-------------->"};
  std::mt19937 random(20261223);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 12);
    const bool storedForm = round % 2 == 0;
    for (int i = 0; i < count; ++i) {
      bytes += lines[random() % std::size(lines)];
      bytes += storedForm ? "\r\n" : breaks[random() % std::size(breaks)];
    }
    for (const std::string& name : names) {
      const ReferenceRemoval expected = RemoveByParts(bytes, name);
      const std::optional<RecordRemoval> removal = RemoveRecord(bytes, name);
      const std::string what =
          "ledger: " + ::testing::PrintToString(bytes) + " name: " + ::testing::PrintToString(name);
      ASSERT_EQ(removal.has_value(), expected.found) << what;
      if (!removal) continue;
      ASSERT_EQ(removal->recorded, expected.recorded) << what;
      ASSERT_EQ(removal->ledger.Joined(), expected.ledger) << what;
    }
  }
}

TEST(RemoveRecord, KeepsTheRestOfAStoredLedgerAsRangesOfItsBytes) {
  const std::string ledger =
      kH1 + kH2 + kSep + "A\r\na1\r\n" + kSep + "B\r\nb1\r\nb2\r\n" + kSep + "C\r\nc1\r\n\r\n";
  const std::optional<RecordRemoval> removal = RemoveRecord(ledger, "B");
  ASSERT_TRUE(removal);
  EXPECT_EQ(removal->recorded, (Lines{"b1", "b2"}));
  EXPECT_EQ(removal->ledger.Joined(), kH1 + kH2 + kSep + "A\r\na1\r\n" + kSep + "C\r\nc1\r\n\r\n");
  // The part before the record and the part after it, then the closing empty line.
  const auto pieces = removal->ledger.Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].data(), ledger.data());
  EXPECT_EQ(pieces[1].data(), ledger.data() + ledger.find(kSep + "C"));
  EXPECT_EQ(pieces[2], "\r\n");
}

TEST(CleanedText, KeepsTheNonEmptyLinesAndClosesWithOneEmptyLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\r\n"},
      {"\r\n\r\n\r\n", "\r\n"},
      {"\r\r\n\r", "\r\n"},
      {kAB, kAB},
      {kEmpty, kEmpty},
      {"a\r\n\r\nb", "a\r\nb\r\n\r\n"},
      {"a\rb\r\r", "a\r\nb\r\n\r\n"},
      {" \r\n\t\r\n", " \r\n\t\r\n\r\n"},
      {"\n\r\na\nb\r\n", "\n\r\na\nb\r\n\r\n"},
  };
  for (const auto& [bytes, cleaned] : cases) {
    EXPECT_EQ(CleanedText(bytes), cleaned) << bytes;
    EXPECT_EQ(CleanedText(CleanedText(bytes)), cleaned) << "twice: " << bytes;
  }
}

// The reference model's cleaning of a real file, which the ledger's fuzz target holds CleanedText
// against, gives CleanedText's bytes.
TEST(CleanText, RewritesTheFileInPlaceAsCleanedTextCleansItsBytes) {
  testing::TempFolder temp;
  testing::NativeFileSystem fs;
  temp.Write("f.txt", "\r\nx\r\n\r\ny");
  reference::CleanText(fs, temp.str() + "\\f.txt");
  EXPECT_EQ(temp.Read("f.txt"), "x\r\ny\r\n\r\n");
  EXPECT_EQ(temp.Read("f.txt"), CleanedText("\r\nx\r\n\r\ny"));
  reference::CleanText(fs, temp.str() + "\\f.txt");
  EXPECT_EQ(temp.Read("f.txt"), "x\r\ny\r\n\r\n");
  EXPECT_THROW(reference::CleanText(fs, temp.str() + "\\missing.txt"), RuntimeError);
  EXPECT_FALSE(temp.Has("missing.txt"));
}

TEST(LedgerWithRecord, AppendsTheRecordAndLeavesTheStoredForm) {
  struct Case {
    const char* what;
    std::optional<std::string> existing;
    std::string name, entry, ledger;
  } cases[] = {
      {"first install", std::nullopt, "N", "E1\r\nE2", kH1 + kH2 + kSep + "N\r\nE1\r\nE2\r\n\r\n"},
      {"onto records", kAB, "C", "c1",
       kH1 + kH2 + kSep + "A\r\na1\r\n" + kSep + "B\r\nb1\r\n" + kSep + "C\r\nc1\r\n\r\n"},
      {"after a last line without a break", kH1 + kH2.substr(0, kH2.size() - 2), "N", "E",
       kH1 + kH2 + kSep + "N\r\nE\r\n\r\n"},
      {"after a lone CR", kH1 + kH2.substr(0, kH2.size() - 1), "N", "E", kH1 + kH2 + kSep + "N\r\nE\r\n\r\n"},
      {"a lone LF at the end stays in its line", kH1 + "x\n", "N\n", "E\r",
       kH1 + "x\n\r\n" + kSep + "N\n\r\nE\r\n\r\n"},
      {"an existing empty ledger gets no header", std::string(), "N", "E", kSep + "N\r\nE\r\n\r\n"},
      {"empty lines of the entry dropped", std::nullopt, "N", "\r\nE1\r\n\r\nE2\r\n",
       kH1 + kH2 + kSep + "N\r\nE1\r\nE2\r\n\r\n"},
      {"a blank entry line kept", std::nullopt, "N", " ", kH1 + kH2 + kSep + "N\r\n \r\n\r\n"},
      {"an empty entry", std::nullopt, "N", "", kH1 + kH2 + kSep + "N\r\n\r\n"},
      {"an entry ending in a line break, onto records", kAB, "C", "c1\r\nc2\r\n",
       kH1 + kH2 + kSep + "A\r\na1\r\n" + kSep + "B\r\nb1\r\n" + kSep + "C\r\nc1\r\nc2\r\n\r\n"},
  };
  for (const auto& c : cases) {
    const std::string* existing = c.existing ? &*c.existing : nullptr;
    const std::string ledger = LedgerWithRecord(existing, c.name, c.entry);
    EXPECT_EQ(ledger, c.ledger) << c.what;
    EXPECT_EQ(FindRecord(SplitParts(RebuildText(ledger)), c.name), SplitParts(ledger).size() - 1) << c.what;
  }
}

TEST(LedgerWithoutRecord, DropsThePartAndLeavesTheStoredForm) {
  const Lines parts = SplitParts(RebuildText(kAB));
  // The text as written back before cleaning: an empty line before each separator and at the end.
  EXPECT_EQ(RebuiltWithout(parts, 1) + "\r\n", kH1 + kH2 + "\r\n" + kSep + "B\r\nb1\r\n\r\n\r\n");
  EXPECT_EQ(LedgerWithoutRecord(parts, 1), kH1 + kH2 + kSep + "B\r\nb1\r\n\r\n");
  EXPECT_EQ(LedgerWithoutRecord(parts, 2), kH1 + kH2 + kSep + "A\r\na1\r\n\r\n");
  EXPECT_EQ(LedgerWithoutRecord(parts, 0), kAB);
  EXPECT_EQ(LedgerWithoutRecord(SplitParts(RebuildText(kH1 + kH2 + kSep + "A\r\na1\r\n\r\n")), 1), kEmpty);
  // Two records of one name: the one nearer the top goes.
  const std::string twice = kH1 + kH2 + kSep + "A\r\nx\r\n" + kSep + "A\r\ny\r\n\r\n";
  const Lines twiceParts = SplitParts(RebuildText(twice));
  EXPECT_EQ(LedgerWithoutRecord(twiceParts, FindRecord(twiceParts, "A")),
            kH1 + kH2 + kSep + "A\r\ny\r\n\r\n");
  // A ledger of zero bytes has no parts: it comes out as one empty line.
  EXPECT_EQ(LedgerWithoutRecord({}, 0), "\r\n");
}

}  // namespace
}  // namespace bnx
