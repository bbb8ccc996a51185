/*
 * Checks how the text of an item type becomes a number. ToItemType yields no value for a bad text,
 * while ItemTypeOrEnd reports it in the window and throws ProgramEnded. The second test runs a
 * good value before the bad one on the same fixture, so the single message at its end belongs to
 * the bad one.
 */
#include "core/package/item_type.hpp"

#include <gtest/gtest.h>

#include "installer_fixture.hpp"

namespace bnx {
namespace {

TEST(ToItemType, ReadsAWholeNumberWithBlanksAround) {
  // Blanks are spaces and tabs at either end; a CR LF there is refused. The A0 byte stands in a
  // literal of its own because \xA01 would be read as one escape.
  struct Case {
    const char* value;
    std::optional<int> type;
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"2", 2},
      {" 1 ", 1},
      {"\t2\t", 2},
      {"0 ", 0},
      {"00", 0},
      {"007", 7},
      {"-1", -1},
      {"+2", 2},
      {"32767", 32767},
      {"-32768", -32768},
      {" -5\t", -5},
      {"000000000000000000001", 1},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"- 1", std::nullopt},
      {"1 2", std::nullopt},
      {"1.0", std::nullopt},
      {"0x1", std::nullopt},
      {"one", std::nullopt},
      {"1\r\n", std::nullopt},
      {"--1", std::nullopt},
      {"1-", std::nullopt},
      {"\xA0"
       "1",
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToItemType(c.value), c.type) << "'" << c.value << "'";
}

TEST(ItemTypeOrEnd, QuotesTheValueAndEndsTheProgram) {
  testing::InstallerFixture fixture;
  EXPECT_EQ(ItemTypeOrEnd(fixture.session, " 2 "), 2);
  EXPECT_TRUE(fixture.window.messages.empty());

  EXPECT_THROW(ItemTypeOrEnd(fixture.session, "fighter"), ProgramEnded);
  ASSERT_EQ(fixture.window.messages.size(), 1u);
  EXPECT_EQ(
      fixture.window.messages[0].text,
      "The item type 'fighter' in Config.dat is not a whole number from -32768 to 32767; 0 is a fighter, "
      "1 a weapon, 2 a background.");
  EXPECT_EQ(fixture.window.messages[0].style, 16);
  EXPECT_EQ(fixture.window.messages[0].title, "Error");
  EXPECT_TRUE(fixture.window.ended);
}

}  // namespace
}  // namespace bnx
