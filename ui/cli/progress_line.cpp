/*
 * Passes each progress report to the wrapped window, then decides whether to redraw one status
 * line on the error stream. Begin sets the time the delay counts from, and drawnWidth_ tells each
 * later draw or erase how many characters are on the screen, 0 meaning that there is no line.
 */
#include "ui/cli/progress_line.hpp"

#include "core/window/progress_text.hpp"

namespace bnx::cli {
namespace {

constexpr std::chrono::milliseconds kRedraw{100};

}  // namespace

ProgressLine::ProgressLine(WindowOps& window, std::ostream& err, std::function<bool()> cancelled, Clock clock)
    : ForwardingWindow(window), err_(err), cancelled_(std::move(cancelled)), clock_(std::move(clock)) {}

std::chrono::steady_clock::time_point ProgressLine::Now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void ProgressLine::Begin() {
  begun_ = true;
  start_ = Now();
}

void ProgressLine::ReportProgress(const CommandProgress& progress) {
  ForwardingWindow::ReportProgress(progress);
  if (!shown_ || !begun_) return;
  const auto now = Now();
  if (now - start_ < std::chrono::milliseconds(kProgressDelayMs)) return;
  // The last report is drawn whatever the time since the one before, so that the line ends at the total.
  const bool last = progress.filesDone == progress.filesTotal && progress.bytesDone == progress.bytesTotal;
  // After Erase the width is 0, so the next report draws at once, however recent lastDrawn_ is.
  if (drawnWidth_ > 0 && now - lastDrawn_ < kRedraw && !last) return;
  lastDrawn_ = now;
  std::string line = ProgressTitle(progress.action, Inner().Name()) + ": " + ProgressText(progress);
  const std::size_t width = line.size();
  // Spaces cover the tail of a longer line before: 34 characters after 40 get 6 spaces, and the
  // width kept is 34.
  if (width < drawnWidth_) line.append(drawnWidth_ - width, ' ');
  err_ << '\r' << line << std::flush;
  drawnWidth_ = width;
}

void ProgressLine::Erase() {
  if (drawnWidth_ == 0) return;
  err_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
  drawnWidth_ = 0;
}

void ProgressLine::MessageBox(const std::string& text, int style, const std::string& title) {
  Erase();
  ForwardingWindow::MessageBox(text, style, title);
}

}  // namespace bnx::cli
