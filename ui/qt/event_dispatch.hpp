#pragma once

#include <functional>

#include "core/run/handler_outcome.hpp"
#include "core/settings_store.hpp"

class QWidget;

namespace bnx::qt {

// Ends the process with the given code. The default flushes the C streams and exits at once, running
// no destructor and no further event; tests replace it to stay alive and see that the program ended.
using ExitHook = std::function<void(int code)>;
void SetExitHook(ExitHook hook);  // an empty hook restores the default
void ExitProgram(int code);

// Every event handler of the windows runs inside Run: a handler that ends the program (EndProgram throws
// ProgramEnded) flushes the settings and ends the process; a run-time error is shown in the "Error" box
// and then ends it. Exceptions never reach Qt's event loop.
class Dispatcher {
 public:
  explicit Dispatcher(SettingsStore& settings);

  // The window that owns the error box while it is shown; none before the main window is visible.
  void SetErrorOwner(QWidget* owner) { errorOwner_ = owner; }

  void Run(const std::function<void()>& handler);
  // What Run does once its handler has ended, for a handler that ran elsewhere (a command on its worker).
  void Finish(const HandlerOutcome& outcome);

  // Once the program has ended no handler runs again (only reachable when the exit hook returns).
  bool Ended() const { return ended_; }

 private:
  void End(int code);

  SettingsStore& settings_;
  QWidget* errorOwner_ = nullptr;
  bool ended_ = false;
};

}  // namespace bnx::qt
