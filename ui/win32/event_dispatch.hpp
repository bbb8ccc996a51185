#pragma once

#include <functional>

#include "core/run/handler_outcome.hpp"
#include "core/settings_store.hpp"
#include "platform/windows_api.hpp"

namespace bnx::win32 {

// Every event handler of the windows runs inside Run, so that no exception crosses a window procedure:
// a handler that ends the program (EndProgram throws ProgramEnded) saves the settings and ends the
// process at once; a run-time error is shown in a critical-stop box titled "Error" and then ends it.
class Dispatcher {
 public:
  explicit Dispatcher(SettingsStore& settings) : settings_(settings) {}

  // The window that owns the error box while it is visible.
  void SetOwner(HWND owner) { owner_ = owner; }

  void Run(const std::function<void()>& handler);
  // What Run does once its handler has ended, for a handler that ran elsewhere (a command on its worker).
  void Finish(const HandlerOutcome& outcome);

  // Ends the process with `code`, running no further handler.
  [[noreturn]] void End(UINT code);

 private:
  SettingsStore& settings_;
  HWND owner_ = nullptr;
};

}  // namespace bnx::win32
