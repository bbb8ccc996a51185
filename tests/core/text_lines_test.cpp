/*
 * Checks splitting a text into lines, joining lines with CR LF, rebuilding a text from its lines,
 * and splitting or replacing at a fixed string. The cases fix where a line ends and what becomes
 * of empty pieces.
 */
#include "core/text_lines.hpp"

#include <gtest/gtest.h>

namespace bnx {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, EndsLinesAtCrLfAndLoneCrButNotAtLoneLf) {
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
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << "bytes: " << c.bytes;
}

TEST(RebuildText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(RebuildText(""), "");
  EXPECT_EQ(RebuildText("a\rb"), "a\r\nb\r\n");
  EXPECT_EQ(RebuildText("a\nb"), "a\nb\r\n");
  EXPECT_EQ(RebuildText("a\r\n\r\n"), "a\r\n\r\n");
  // Rebuilding equals splitting and then joining, so the unbroken last line y gains a CR LF.
  EXPECT_EQ(RebuildText("x\r\ny"), JoinWithCrLf(SplitLines("x\r\ny")));
}

TEST(SplitAt, KeepsEmptyPiecesAndGivesNoneForEmptyText) {
  EXPECT_EQ(SplitAt("", " , "), Lines{});
  EXPECT_EQ(SplitAt("a", " , "), Lines{"a"});
  EXPECT_EQ(SplitAt("a , b , c", " , "), (Lines{"a", "b", "c"}));
  // A separator at the end leaves an empty last piece here, whereas SplitLines gives just a for
  // the same text.
  EXPECT_EQ(SplitAt("a\r\n", "\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(SplitAt("<x><x>", "<x>"), (Lines{"", "", ""}));
}

TEST(ReplaceAll, ReplacesEveryOccurrenceWithoutRescanning) {
  EXPECT_EQ(ReplaceAll("<id>,<id>", "<id>", "7"), "7,7");
  // The search heeds case, so the capital form stays as it is.
  EXPECT_EQ(ReplaceAll("<ID>", "<id>", "7"), "<ID>");
  EXPECT_EQ(ReplaceAll("<id>", "<id>", "<id><id>"), "<id><id>");
}

}  // namespace
}  // namespace bnx
