/*
 * Checks the static description of the main and About windows, without making a real window. It
 * covers the keyboard focus order, the look and texts of the link labels, and the uniqueness of
 * control names that lookups by name depend on. The expected credit texts come from the same
 * functions the program uses, so a change of the credits does not break these tests.
 */
#include "ui/layout.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/package/credits.hpp"

namespace bnx::layout {
namespace {

TEST(Layout, FocusMovesFromTheFolderBoxThroughTheButtonsAndTheDescriptionToTheLinks) {
  std::vector<std::string> names;
  for (const Control* control : FocusChain(MainWindow())) names.emplace_back(control->name);
  EXPECT_EQ(names, (std::vector<std::string>{"txtPath", "cmdBrowse", "cmdInstall", "txtDescription",
                                             "cmdUninstall", "lblAbout", "lblAbout2"}));
  names.clear();
  for (const Control* control : FocusChain(AboutWindow())) names.emplace_back(control->name);
  EXPECT_EQ(names, (std::vector<std::string>{"lblEmail", "lblWebsite"}))
      << "only the links of the About window";
}

TEST(Layout, LinkLabelsAreBlueUnderlinedAndCarryTheirSettings) {
  // The form is held by reference, so each row looks its label up in the window's own layout.
  struct Link {
    const Form& form;
    const char* name;
    std::string text;
  } links[] = {{MainWindow(), "lblAbout", CreditLine()},
               {MainWindow(), "lblAbout2", "About"},
               {AboutWindow(), "lblEmail", AuthorEmail()},
               {AboutWindow(), "lblWebsite", SiteHost()}};
  for (const auto& link : links) {
    const Control& c = link.form.Find(link.name);
    EXPECT_TRUE(c.link) << link.name;
    // Font and colour are optional; the test stops here if either is absent, since the next lines
    // dereference both.
    ASSERT_TRUE(c.font && c.color) << link.name;
    EXPECT_TRUE(c.font->underline) << link.name;
    EXPECT_EQ(c.color->blue, 255) << link.name;
    EXPECT_EQ(c.text, link.text) << link.name;
  }
}

TEST(Layout, ControlNamesAreUniqueWithinEachWindow) {
  for (const Form* form : {&MainWindow(), &AboutWindow()}) {
    std::set<std::string> names;
    // insert reports false in its second member when the name is already in the set, which is how
    // a duplicate shows.
    for (const auto& control : form->controls) EXPECT_TRUE(names.insert(control.name).second) << control.name;
  }
}

}  // namespace
}  // namespace bnx::layout
