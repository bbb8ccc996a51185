/*
 * Checks the table that ties controls and events to commands, first against the layout and then by
 * running it. The layout tests go both ways: each command needs a control that can raise its
 * event, and each clickable control needs exactly one click command. The run test then calls each
 * action on a fresh session whose window records what it is asked to do, and compares that record
 * with the expected calls. The last test covers lookups that must find nothing.
 */
#include "ui/command_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.hpp"
#include "core/package/credits.hpp"
#include "memory_settings.hpp"
#include "native_file_system.hpp"
#include "recording_window.hpp"
#include "temp_folder.hpp"
#include "ui/layout.hpp"

namespace bnx::layout {
namespace {

using Calls = std::vector<std::string>;

// Tells which controls must have a click command; both layout tests rely on it, so they agree on
// what can be clicked.
bool Clickable(const Control& control) { return control.kind == Kind::kButton || control.link; }

TEST(CommandTable, EveryCommandIsAnEventItsControlReports) {
  for (const Command& command : Commands()) {
    const Control& control = Find(command.control);  // throws when the window has no such control
    if (command.event == Event::kClick) {
      EXPECT_TRUE(Clickable(control)) << control.name << " is neither a button nor a link label";
    } else {
      EXPECT_TRUE(control.kind == Kind::kTextBox && !control.readOnly) << control.name << " is not edited";
    }
  }
}

TEST(CommandTable, EveryButtonAndLinkLabelRunsOneCommand) {
  for (const FormId form : {FormId::kMain, FormId::kAbout}) {
    for (const Control& control : FormOf(form).controls) {
      int clicks = 0;
      for (const Command& command : Commands()) {
        // The form is part of the comparison, so a control of the same name in the other window
        // does not count.
        if (command.control == ControlName{form, control.name} && command.event == Event::kClick) ++clicks;
      }
      EXPECT_EQ(clicks, Clickable(control) ? 1 : 0) << control.name;
    }
  }
}

// Each control's command run on a window that shows no game folder and an item that is not installed:
// what the window is asked to do tells the handlers apart.
TEST(CommandTable, EachControlRunsItsOwnHandler) {
  const std::string notAGameFolder =
      "MessageBox Error: This path is not valid: it is not a folder of Brawlnix.";
  const std::pair<ControlName, Calls> expected[] = {
      {kPathBox, {"SetCreditCaption", "EnableCommands install"}},
      {kBrowseButton, {"ChooseFolder"}},
      {kInstallButton, {notAGameFolder}},
      {kUninstallButton,
       {"MessageBox Error: The item '<Name>' is not installed in this game folder.", "EndProgram"}},
      {kAboutLink, {"SetAboutPointer default", "DoEvents", "ShowAboutModal", "SetAboutPointer custom"}},
      {kCreditLink, {"OpenLink " + CreditLinkTarget()}},
      {kEmailLink, {"OpenLink " + EmailLinkTarget()}},
      {kWebsiteLink, {"OpenLink " + WebsiteLinkTarget()}},
  };
  // Holds the addresses of the commands that ran; two controls that led to the same command would
  // leave it short of the table's size.
  std::set<const Command*> run;
  for (const auto& [control, calls] : expected) {
    const Event event = control == kPathBox ? Event::kChange : Event::kClick;
    const Command* command = FindCommand(control.form, control, event);
    ASSERT_NE(command, nullptr) << control.text;
    run.insert(command);

    testing::TempFolder temp;
    testing::RecordingWindow window;
    testing::NativeFileSystem fs;
    testing::MemorySettings settings;
    Session session{window, fs, settings, {}, {}, {}};
    // The temporary folder exists but is empty, so the install gets as far as the check for a game
    // folder and stops there.
    window.path = temp.str();
    // An action may leave by throwing ProgramEnded; the calls recorded up to then are still
    // compared.
    try {
      command->action(session);
    } catch (const ProgramEnded&) {
    }
    EXPECT_EQ(window.calls, calls) << control.text;
  }
  EXPECT_EQ(run.size(), Commands().size()) << "a command without an expected effect";
}

TEST(CommandTable, FindsACommandOnlyInItsOwnWindowAndForItsOwnEvent) {
  EXPECT_EQ(FindCommand(FormId::kAbout, kInstallButton, Event::kClick), nullptr);
  EXPECT_EQ(FindCommand(FormId::kMain, kInstallButton, Event::kChange), nullptr);
  EXPECT_EQ(FindCommand(FormId::kMain, kPathBox, Event::kClick), nullptr);
  EXPECT_EQ(FindCommand(FormId::kMain, kNameLabel, Event::kClick), nullptr);
}

}  // namespace
}  // namespace bnx::layout
