#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "core/settings_store.hpp"
#include "core/window/window_thread.hpp"
#include "core/window_ops.hpp"

// The window and the settings as a command on a worker thread sees them: every operation is carried to
// the window's thread and runs there, exceptions and results brought back, so that the core's rules stay
// the same whichever thread runs them.
namespace bnx {

class WorkerWindow final : public WindowOps {
 public:
  WorkerWindow(WindowOps& window, WindowThread& thread) : window_(window), thread_(thread) {}

  // The player asked to cancel: CancelRequested says so from now on. Any thread.
  void RequestCancel() { cancel_ = true; }

  void SetCaption(const std::string& text) override;
  void SetOuterSize(int width, int height) override;
  std::uintptr_t Handle() override;
  void SetTopic(const std::string& text) override;
  void SetName(const std::string& text) override;
  std::string Name() override;
  void SetCreator(const std::string& text) override;
  void SetDescription(const std::string& text) override;
  std::string Path() override;
  void SetPath(const std::string& text) override;
  void SetPicture(const std::string& file) override;
  void EnableCommands(bool install, bool uninstall) override;
  void SetCreditCaption(const std::string& text) override;
  void SetCreditGeometry(int left, int top, int width, int height) override;
  void SetLinkCursor(LinkLabel label) override;
  void SetAboutPointer(Pointer pointer) override;
  void ShowAboutModal() override;
  std::string ChooseFolder() override;
  void OpenLink(const std::string& address) override;
  // Nothing: the window's thread handles its own events all along.
  void DoEvents() override {}
  void MessageBox(const std::string& text, int style, const std::string& title) override;

  // Posted without waiting; reports that arrive faster than the window's thread shows them, or sooner
  // than kReportSpacing after the last one shown, are merged, the last one kept. The last report of the
  // work (all of it done) and a change of whether it may be cancelled are never held back.
  void ReportProgress(const CommandProgress& progress) override;

  // A stream of posted reports would leave the window's thread no moment for the player's input, its
  // paints and its timers, which Windows hands out only once no posted message waits.
  static constexpr std::chrono::milliseconds kReportSpacing{40};
  bool CancelRequested() override { return cancel_; }

  // Ends the command on its own thread; the front-end ends the program once the worker has told it so.
  [[noreturn]] void EndProgram() override;

  // Runs `call` on the window's thread, raising here what it raised there.
  void Call(const std::function<void()>& call);

 private:
  WindowOps& window_;
  WindowThread& thread_;
  std::atomic<bool> cancel_{false};
  std::mutex progressLock_;
  CommandProgress latest_, shownLast_;
  std::chrono::steady_clock::time_point shownAt_;  // when the window's thread took shownLast_
  bool posted_ = false;                            // a report is on its way to the window's thread
};

// The settings store, read and written on the window's thread, where the front-end keeps it.
class WorkerSettings final : public SettingsStore {
 public:
  WorkerSettings(SettingsStore& settings, WorkerWindow& window) : settings_(settings), window_(window) {}

  std::string Get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& fallback) override;
  void Set(const std::string& app, const std::string& section, const std::string& key,
           const std::string& value) override;
  void Flush() override;

 private:
  SettingsStore& settings_;
  WorkerWindow& window_;
};

}  // namespace bnx
