#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "core/run/handler_outcome.hpp"
#include "core/run/session.hpp"
#include "core/window/window_thread.hpp"
#include "core/window/worker_window.hpp"

// A command (Install, Uninstall) run on a thread of its own, so that the window's thread keeps painting
// and answering while it copies, waits for the game folder's lock or for an elevated run. The command
// reaches the window and the settings only through WorkerWindow and WorkerSettings, which carry every
// call to the window's thread.
namespace bnx {

class CommandWorker {
 public:
  using Command = std::function<void(Session& session)>;
  // Runs on the window's thread once the command's thread has ended, with how the command ended.
  using Finished = std::function<void(const HandlerOutcome& outcome)>;

  explicit CommandWorker(WindowThread& thread) : thread_(thread) {}
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;
  // Waits for a command still running; its last calls to the window's thread must be answered first, so
  // the front-end lets its window's thread go on until Running() is false.
  ~CommandWorker();

  // On the window's thread: runs `command` on a new thread, on the session's machine with the window and
  // settings carried to the window's thread. When it has ended, `session.report` is the command's own
  // and `finished` runs. Nothing is started while a command runs.
  void Start(Session& session, Command command, Finished finished);

  // From Start until `finished` has begun. Window's thread only.
  bool Running() const { return running_; }
  // The player asked to cancel the running command. Window's thread only.
  void RequestCancel();

 private:
  WindowThread& thread_;
  bool running_ = false;
  std::unique_ptr<WorkerWindow> window_;
  std::unique_ptr<WorkerSettings> settings_;
  std::optional<Session> session_;
  std::thread worker_;
};

}  // namespace bnx
