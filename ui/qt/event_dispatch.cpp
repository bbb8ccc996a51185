#include "ui/qt/event_dispatch.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/run/handler_outcome.hpp"
#include "core/window_ops.hpp"
#include "ui/qt/message_box.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {
namespace {

ExitHook& Hook() {
  static ExitHook hook;
  return hook;
}

}  // namespace

void SetExitHook(ExitHook hook) { Hook() = std::move(hook); }

void ExitProgram(int code) {
  if (Hook()) {
    Hook()(code);
    return;
  }
  std::fflush(nullptr);
  std::_Exit(code);
}

Dispatcher::Dispatcher(SettingsStore& settings) : settings_(settings) {}

void Dispatcher::Run(const std::function<void()>& handler) {
  if (ended_) return;
  Finish(RunHandler(handler));
}

void Dispatcher::Finish(const HandlerOutcome& outcome) {
  if (outcome.kind == HandlerOutcome::Kind::kReturned) return;
  if (outcome.kind == HandlerOutcome::Kind::kEnded) {
    End(0);
    return;
  }
  const std::string& error = outcome.error;
  if (ended_) return;  // a nested handler ended the program while this one was unwinding
  ShowMessageBox(QMessageBox::Critical, QString::fromLatin1(kErrorTitle), DisplayText(error), errorOwner_);
  End(1);
}

void Dispatcher::End(int code) {
  if (ended_) return;
  ended_ = true;
  try {
    settings_.Flush();
  } catch (...) {
    // The program is ending; a setting that cannot be saved now has nobody left to tell.
  }
  ExitProgram(code);
}

}  // namespace bnx::qt
