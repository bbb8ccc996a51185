#include "ui/win32/event_dispatch.hpp"

#include <exception>
#include <string>

#include "core/errors.hpp"
#include "core/window_ops.hpp"

namespace bnx::win32 {

void Dispatcher::Run(const std::function<void()>& handler) {
  std::string error;
  try {
    handler();
    return;
  } catch (const ProgramEnded&) {
    End(0);
  } catch (const std::exception& e) {
    // RuntimeError above all; anything else the standard library raises is reported the same way.
    error = e.what();
  } catch (...) {
    error = "An unknown error occurred.";
  }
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
