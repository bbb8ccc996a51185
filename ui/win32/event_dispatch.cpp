#include "ui/win32/event_dispatch.hpp"

#include <string>

#include "core/run/handler_outcome.hpp"
#include "core/window_ops.hpp"

namespace bnx::win32 {

void Dispatcher::Run(const std::function<void()>& handler) { Finish(RunHandler(handler)); }

void Dispatcher::Finish(const HandlerOutcome& outcome) {
  if (outcome.kind == HandlerOutcome::Kind::kReturned) return;
  if (outcome.kind == HandlerOutcome::Kind::kEnded) End(0);
  const std::string& error = outcome.error;
  HWND owner = owner_ != nullptr && ::IsWindowVisible(owner_) ? owner_ : nullptr;
  ::MessageBoxA(owner, error.c_str(), kErrorTitle, MB_OK | MB_ICONHAND);
  End(1);
}

void Dispatcher::End(UINT code) {
  try {
    settings_.Flush();
  } catch (...) {
    // The program is ending; a setting that cannot be saved now has nobody left to tell.
  }
  ::ExitProcess(code);
}

}  // namespace bnx::win32
