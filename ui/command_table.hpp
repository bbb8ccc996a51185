#pragma once

#include <span>
#include <string>

#include "core/run/session.hpp"
#include "ui/control_names.hpp"

// What each control of the two windows does, as data: both front-ends wire their controls from this one
// table, so that the Qt and the Win32 window run the same core handler for the same event.
namespace bnx::layout {

// What a control reports: a click of a button or a link label, or the player's change of a text box's
// text (not the program's own, which runs its handler itself).
enum class Event { kClick, kChange };

struct Command {
  ControlName control;
  Event event;
  // A handler of the core (core/window/window_events.hpp, core/commands/commands.hpp).
  void (*action)(Session& session);
  // Runs on a worker thread of its own, the window answering meanwhile (core/window/command_worker.hpp).
  bool onWorker = false;
};

// Every command of both windows, each control's event once.
std::span<const Command> Commands();

// The command for `event` of the control named `control` in `form`, or none.
const Command* FindCommand(FormId form, const std::string& control, Event event);

}  // namespace bnx::layout
