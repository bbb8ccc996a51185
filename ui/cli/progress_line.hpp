#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "core/forwarding_window.hpp"

namespace bnx::cli {

// The console window with a progress line: once a command has run for kProgressDelayMs, how far it is
// goes to standard error on one line, rewritten in place at most ten times a second, and erased before
// anything else is printed and when the command ends. Only on a terminal and never when quiet, so that
// nothing of it reaches a file or a pipe. Cancelling is asked of `cancelled` (Ctrl+C).
class ProgressLine final : public ForwardingWindow {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ProgressLine(WindowOps& window, std::ostream& err, std::function<bool()> cancelled, Clock clock = {});

  // Whether the line is shown at all: standard error is a terminal and the run is not quiet.
  void SetShown(bool shown) { shown_ = shown; }
  // The command begins now: its delay counts from here.
  void Begin();
  // Erases the line, if it is on the screen.
  void Erase();

  void ReportProgress(const CommandProgress& progress) override;
  bool CancelRequested() override { return cancelled_ && cancelled_(); }
  void MessageBox(const std::string& text, int style, const std::string& title) override;

 private:
  std::chrono::steady_clock::time_point Now() const;

  std::ostream& err_;
  std::function<bool()> cancelled_;
  Clock clock_;
  bool shown_ = false;
  bool begun_ = false;
  std::chrono::steady_clock::time_point start_{}, lastDrawn_{};
  std::size_t drawnWidth_ = 0;  // characters of the line now on the screen
};

}  // namespace bnx::cli
