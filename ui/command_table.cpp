/*
 * Ties the controls' events to core handlers in one constant table and looks up its rows by
 * window, control name and event.
 */
#include "ui/command_table.hpp"

#include "core/commands/commands.hpp"
#include "core/window/window_events.hpp"

namespace bnx::layout {
namespace {

// A row without the fourth value runs its action without a worker thread.
constexpr Command kCommands[] = {
    {kPathBox, Event::kChange, &OnPathChanged},
    {kBrowseButton, Event::kClick, &OnBrowseClicked},
    {kInstallButton, Event::kClick, &InstallCommand, true},
    {kUninstallButton, Event::kClick, &UninstallCommand, true},
    {kAboutLink, Event::kClick, &OnAboutClicked},
    {kCreditLink, Event::kClick, &OnCreditClicked},
    {kEmailLink, Event::kClick, &OnEmailClicked},
    {kWebsiteLink, Event::kClick, &OnWebsiteClicked},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

// The pointer leads into the constant table, so it stays valid and is not to be deleted. A control
// without a row, such as kTopicLabel, gives nullptr.
const Command* FindCommand(FormId form, const std::string& control, Event event) {
  for (const Command& command : kCommands) {
    if (command.control.form == form && command.control.text == control && command.event == event) {
      return &command;
    }
  }
  return nullptr;
}

}  // namespace bnx::layout
