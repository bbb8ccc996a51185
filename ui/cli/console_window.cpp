/*
 * Turns the core's window calls into console text and kept state, which the runner reads back
 * after the command.
 */
#include "ui/cli/console_window.hpp"

#include "core/text/text_lines.hpp"

namespace bnx::cli {

// "a\r\nb" becomes "a\nb\n"; an empty text still gives one line break.
std::string ConsoleLines(const std::string& text) {
  std::string lines = ReplaceAll(text, kCrLf, "\n");
  lines.push_back('\n');
  return lines;
}

void ConsoleWindow::SetPath(const std::string& text) {
  UndrawnWindow::SetPath(text);
  if (pathChanged_) pathChanged_();
}

void ConsoleWindow::SetPicture(const std::string& file) {
  if (decodePictures_ && decoder_) decoder_(file);
}

void ConsoleWindow::EnableCommands(bool install, bool uninstall) {
  installEnabled_ = install;
  uninstallEnabled_ = uninstall;
}

void ConsoleWindow::MessageBox(const std::string& text, int style, const std::string& title) {
  // Kept before the printing is decided, so quiet or held boxes still reach the log, plan and
  // result file.
  said_.push_back(text);
  shown_.push_back({text, style, title});
  if (style == kMsgCritical) {
    err_ << ConsoleLines(text) << std::flush;
  } else if (!quiet_ && !holdResults_) {
    out_ << ConsoleLines(text) << std::flush;
  }
}

}  // namespace bnx::cli
