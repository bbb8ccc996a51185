/*
 * Checks the line walkers, the rebuilding of a text with CR LF breaks, and the splitting and
 * replacing helpers. The first test holds ForEachLine, LineRange and the reference model to one
 * table of expected lines. Later tests then use the reference model as their measure over a shared
 * list of tricky texts, so a new text added there is tried by the LineRange, IsRebuiltForm and
 * RebuildText tests alike.
 */
#include "core/text/text_lines.hpp"

#include <gtest/gtest.h>

#include "reference_text.hpp"

namespace bnx {
namespace {

using Lines = std::vector<std::string>;

TEST(ForEachLine, EndsLinesAtCrLfAndLoneCrButNotAtLoneLf) {
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\r\n", {"a\nb"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n", {"\n"}},
  };
  for (const auto& c : cases) {
    Lines walked;
    EXPECT_TRUE(ForEachLine(c.bytes, [&](std::string_view line) {
      walked.emplace_back(line);
      return true;
    }));
    EXPECT_EQ(walked, c.lines) << "bytes: " << c.bytes;
    Lines ranged;
    for (const std::string_view line : LineRange(c.bytes)) ranged.emplace_back(line);
    EXPECT_EQ(ranged, c.lines) << "bytes: " << c.bytes;
    // The reference model must pass the same table, since later tests take its answer as the
    // expected one.
    EXPECT_EQ(reference::SplitLines(c.bytes), c.lines) << "bytes: " << c.bytes;
  }
}

// The visit stores its line before it answers, so b is still recorded; the false it returns ends
// the walk before c and becomes the result of ForEachLine.
TEST(ForEachLine, StopsWhenAVisitSaysSo) {
  Lines walked;
  EXPECT_FALSE(ForEachLine("a\r\nb\rc", [&](std::string_view line) {
    walked.emplace_back(line);
    return line != "b";
  }));
  EXPECT_EQ(walked, (Lines{"a", "b"}));
}

// Texts with every kind of line break in every place that matters.
const std::string kTrickyTexts[] = {"",         "a",        "a\r\n",    "a\r\nb",      "a\rb\r",
                                    "a\nb\r\n", "\r\n\r\n", "a\r\r\nb", "\n",          "\r",
                                    "\r\r",     "a\r\n\r",  "\n\r\n",   "ab\r\ncd\r\n"};

TEST(LineRange, WalksTheLinesOfTheReferenceModel) {
  for (const std::string& text : kTrickyTexts) {
    const LineRange range(text);
    Lines walked;
    for (auto it = range.begin(); it != range.end(); ++it) {
      walked.emplace_back(*it);
      // Each line is a view into the text at its offset, its break read from the text.
      EXPECT_EQ((*it).data(), text.data() + it.Offset()) << ::testing::PrintToString(text);
      // After a last line without a break the position equals the text's size, which compare
      // accepts: it compares an empty rest and finds no CR LF.
      EXPECT_EQ(it.EndsWithCrLf(), text.compare(it.Offset() + (*it).size(), 2, "\r\n") == 0)
          << ::testing::PrintToString(text);
    }
    EXPECT_EQ(walked, reference::SplitLines(text)) << ::testing::PrintToString(text);
  }
}

// A text is in rebuilt form when each of its lines already ends with CR LF. The empty text has no
// lines and qualifies; a alone does not, since rebuilding adds a break.
TEST(IsRebuiltForm, HoldsExactlyForTextsThatRebuildIntoThemselves) {
  for (const std::string& text : kTrickyTexts) {
    EXPECT_EQ(IsRebuiltForm(text), RebuildText(text) == text) << ::testing::PrintToString(text);
  }
  // A lone CR far from both ends, where the test runs over many bytes at a time.
  std::string big(1000, 'x');
  // Two characters replace two, so the size stays 1000 while the breaks go in at 10, 20 and so on
  // up to 990.
  for (std::size_t i = 10; i < big.size(); i += 10) big.replace(i, 2, "\r\n");
  big += "\r\n";
  EXPECT_TRUE(IsRebuiltForm(big));
  // Index 505 holds an x between the breaks at 500 and 510, so the new CR has no LF after it.
  big[505] = '\r';
  EXPECT_FALSE(IsRebuiltForm(big));
}

TEST(RebuildText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(RebuildText(""), "");
  EXPECT_EQ(RebuildText("a\rb"), "a\r\nb\r\n");
  EXPECT_EQ(RebuildText("a\nb"), "a\nb\r\n");
  EXPECT_EQ(RebuildText("a\r\n\r\n"), "a\r\n\r\n");
  for (const std::string& text : kTrickyTexts) {
    EXPECT_EQ(RebuildText(text), reference::JoinWithCrLf(reference::SplitLines(text)))
        << ::testing::PrintToString(text);
  }
}

// Text that is not empty gives one piece more than it has separators, so two separators with
// nothing around them give three empty pieces.
TEST(SplitAt, KeepsEmptyPiecesAndGivesNoneForEmptyText) {
  EXPECT_EQ(SplitAt("", " , "), Lines{});
  EXPECT_EQ(SplitAt("a", " , "), Lines{"a"});
  EXPECT_EQ(SplitAt("a , b , c", " , "), (Lines{"a", "b", "c"}));
  EXPECT_EQ(SplitAt("a\r\n", "\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(SplitAt("<x><x>", "<x>"), (Lines{"", "", ""}));
}

// The last case puts the searched text into the replacement; searching the result again would
// never come to an end.
TEST(ReplaceAll, ReplacesEveryOccurrenceWithoutRescanning) {
  EXPECT_EQ(ReplaceAll("<id>,<id>", "<id>", "7"), "7,7");
  EXPECT_EQ(ReplaceAll("<ID>", "<id>", "7"), "<ID>");
  EXPECT_EQ(ReplaceAll("<id>", "<id>", "<id><id>"), "<id><id>");
}

}  // namespace
}  // namespace bnx
