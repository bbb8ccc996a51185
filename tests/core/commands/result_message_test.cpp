/*
 * Checks the success texts in two ways: the text functions are called directly with tables of
 * action, type and id, and SuccessMsg is run once against a window that records its messages.
 * Expected texts are compared whole, so any change in wording or spelling fails here.
 */
#include "core/commands/result_message.hpp"

#include <gtest/gtest.h>

#include "core/package/credits.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

// Only action 1 reads as an install; 0, 2 and 3 all read as an uninstall. Types 0 and 1 have their
// own words, and the others tried, even -1, become Background. Id 12 stays below the limit of the
// hidden-fighter warning.
TEST(SuccessText, WordsEachActionAndItemType) {
  struct Case {
    int action, type;
    const char* text;
  } cases[] = {
      {1, 0, "The fighter 'Zed' was successfully installed!"},
      {1, 1, "The weapon 'Zed' was successfully installed!"},
      {1, 2, "The Background 'Zed' was successfully installed!"},
      {1, 5, "The Background 'Zed' was successfully installed!"},
      {1, -1, "The Background 'Zed' was successfully installed!"},
      {2, 0, "The fighter 'Zed' was successfuly Uninstalled."},
      {0, 1, "The weapon 'Zed' was successfuly Uninstalled."},
      {3, 2, "The Background 'Zed' was successfuly Uninstalled."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SuccessText("Zed", c.action, c.type, 12), c.text) << c.action << "/" << c.type;
    EXPECT_EQ(SuccessTitle(c.action), c.action == 1 ? "Install" : "Uninstall");
  }
}

TEST(SuccessText, WarnsOfHiddenFightersFromId30) {
  const std::string attention =
      "\r\nAttention: since there is no more space for new fighters, this fighter will "
      "appear only after '" +
      CheatCode() + "' cheat is activated.";
  // With an empty code both sides would hold '' and the comparisons below would still pass.
  ASSERT_FALSE(CheatCode().empty());
  struct Case {
    int action, type, id;
    bool warned;
  } cases[] = {{1, 0, 29, false},  {1, 0, 30, true},  {1, 0, 32767, true}, {1, 0, -30, false},
               {1, 1, 130, false}, {1, 2, 30, false}, {2, 0, 30, false}};
  // The base text uses id 0, so each case shows just what its id adds: nothing at 29, the
  // attention text at 30.
  for (const auto& c : cases) {
    const std::string base = SuccessText("Zed", c.action, c.type, 0);
    EXPECT_EQ(SuccessText("Zed", c.action, c.type, c.id), c.warned ? base + attention : base) << c.id;
  }
}

TEST(SuccessText, InsertsTheNameUnchanged) {
  EXPECT_EQ(SuccessText("", 1, 1, 101), "The weapon '' was successfully installed!");
  EXPECT_EQ(SuccessText("O'Neil\r\nII", 2, 0, 0), "The fighter 'O'Neil\r\nII' was successfuly Uninstalled.");
}

TEST(SuccessMsg, ShowsThePlainBoxForTheNameInTheWindow) {
  testing::InstallerFixture fixture;
  fixture.window.name = "Big Axe";
  // The name comes from the window, and the program is not ended here.
  SuccessMsg(fixture.session, 1, 1, 101);
  ASSERT_EQ(fixture.window.messages.size(), 1u);
  EXPECT_EQ(fixture.window.messages[0].text, "The weapon 'Big Axe' was successfully installed!");
  EXPECT_EQ(fixture.window.messages[0].style, 0);
  EXPECT_EQ(fixture.window.messages[0].title, "Install");
  EXPECT_FALSE(fixture.window.ended);
}

}  // namespace
}  // namespace bnx
