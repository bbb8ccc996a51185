/*
 * Runs one command at a time on a thread of its own, against a session whose window and settings
 * are wrappers made for that run. The outcome is posted through `thread_`, and the posted step
 * joins the worker, copies its report back and tells the caller.
 */
#include "core/window/command_worker.hpp"

#include <utility>

namespace bnx {

CommandWorker::~CommandWorker() {
  if (worker_.joinable()) worker_.join();
}

void CommandWorker::Start(Session& session, Command command, Finished finished) {
  if (running_) return;
  // Assigning to a std::thread that is still joinable would end the program.
  if (worker_.joinable()) worker_.join();
  running_ = true;
  window_ = std::make_unique<WorkerWindow>(session.window, thread_);
  settings_ = std::make_unique<WorkerSettings>(session.settings, *window_);
  session_.reset();
  session_.emplace(Session{*window_, session.fs, *settings_, session.defaultGameRoots, session.filesPath,
                           session.configPath, session.lockPatience, session.elevator, session.report});
  worker_ = std::thread([this, &session, command = std::move(command), finished = std::move(finished)] {
    HandlerOutcome outcome = RunHandler([&] { command(*session_); });
    // The last thing the thread does: everything it set is seen by the window's thread after the join.
    thread_.Post([this, &session, outcome = std::move(outcome), finished] {
      worker_.join();
      session.report = session_->report;
      // Cleared before the call, so that `finished` may start the next command.
      running_ = false;
      finished(outcome);
    });
  });
}

void CommandWorker::RequestCancel() {
  if (running_) window_->RequestCancel();
}

}  // namespace bnx
