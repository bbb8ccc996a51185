#include "core/text/spliced_text.hpp"

#include <gtest/gtest.h>

#include "core/text/text_lines.hpp"
#include "reference_text.hpp"

namespace bnx {
namespace {

// Every line of `old` appended as it walks, as a rewrite of the file does.
SplicedText Rebuilt(std::string_view old) {
  SplicedText text(old);
  for (const std::string_view line : LineRange(old)) text.AppendLine(line);
  return text;
}

TEST(SplicedText, RebuildsLineByLineAsJoiningTheLinesDoes) {
  const std::string texts[] = {"",         "a",        "a\r\n", "a\rb",     "a\nb\r\n",
                               "\r\n\r\n", "a\r\r\nb", "\r",    "x\r\ny\rz"};
  for (const std::string& old : texts) {
    const SplicedText text = Rebuilt(old);
    EXPECT_EQ(text.Joined(), reference::JoinWithCrLf(reference::SplitLines(old)))
        << ::testing::PrintToString(old);
    EXPECT_EQ(text.Size(), text.Joined().size()) << ::testing::PrintToString(old);
  }
}

TEST(SplicedText, KeepsLinesInTheirFormAsOneRangeOfTheOldBytes) {
  const std::string old = "one\r\ntwo\r\n\r\nfour\r\n";
  const std::vector<std::string_view> pieces = Rebuilt(old).Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].data(), old.data());
  EXPECT_EQ(pieces[0].size(), old.size());
}

TEST(SplicedText, MendsOnlyTheBreaksThatNeedIt) {
  // A lone CR gets its LF; a last line without a break gets CR LF; the rest stays in the old bytes.
  const std::string old = "a\r\nb\rc\r\nd";
  const SplicedText text = Rebuilt(old);
  EXPECT_EQ(text.Joined(), "a\r\nb\r\nc\r\nd\r\n");
  const std::vector<std::string_view> pieces = text.Pieces();
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], "a\r\nb\r");
  EXPECT_EQ(pieces[1], "\n");
  EXPECT_EQ(pieces[2], "c\r\nd");
  EXPECT_EQ(pieces[2].data(), old.data() + 5);
  EXPECT_EQ(pieces[3], "\r\n");
}

TEST(SplicedText, CopiesNewTextAndKeepsOldParts) {
  const std::string old = "head\r\ntail\r\n";
  SplicedText text(old);
  text.AppendOld(std::string_view(old).substr(0, 6));
  const std::string entry = "new";
  text.AppendLine(entry);
  text.Append("");
  text.AppendOld(std::string_view(old).substr(6));
  text.AppendOld(std::string_view(old).substr(old.size()));
  EXPECT_EQ(text.Joined(), "head\r\nnew\r\ntail\r\n");
  const std::vector<std::string_view> pieces = text.Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1], "new\r\n");
  EXPECT_NE(pieces[1].data(), entry.data());
  // Survives a move, as a planned write is handed on.
  const SplicedText moved = std::move(text);
  EXPECT_EQ(moved.Joined(), "head\r\nnew\r\ntail\r\n");
}

}  // namespace
}  // namespace bnx
