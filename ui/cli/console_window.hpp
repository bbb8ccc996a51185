#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/commands/elevation.hpp"
#include "ui/undrawn_window.hpp"

namespace bnx::cli {

// The core's window operations on a console: nothing is shown but what a message box would say, which
// goes to standard output, or to standard error for the critical-stop boxes of the errors. The window's
// state (the folder, the item's name, which command is enabled) is kept for the runner to read.
class ConsoleWindow final : public UndrawnWindow {
 public:
  // Loads a picture with the front-end's own decoder; raises RuntimeError when it cannot.
  using PictureDecoder = std::function<void(const std::string& file)>;

  ConsoleWindow(std::ostream& out, std::ostream& err, PictureDecoder decoder)
      : out_(out), err_(err), decoder_(std::move(decoder)) {}

  // What a change of txtPath runs; SetPath runs it too, once, before it returns.
  void SetPathChangedHandler(std::function<void()> handler) { pathChanged_ = std::move(handler); }
  // Nothing goes to standard output.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // Boxes without an icon (the result of a command) are kept and not printed.
  void SetHoldResults(bool hold) { holdResults_ = hold; }
  // Pictures are decoded only when asked for: no window shows them here.
  void SetDecodePictures(bool decode) { decodePictures_ = decode; }

  bool InstallEnabled() const { return installEnabled_; }
  bool UninstallEnabled() const { return uninstallEnabled_; }
  // The text of every message box, in order.
  const std::vector<std::string>& Said() const { return said_; }
  // Every message box, with its style and title, in order.
  const std::vector<ShownMessage>& Shown() const { return shown_; }

  void SetPath(const std::string& text) override;
  void SetPicture(const std::string& file) override;
  void EnableCommands(bool install, bool uninstall) override;
  void MessageBox(const std::string& text, int style, const std::string& title) override;

 private:
  std::ostream& out_;
  std::ostream& err_;
  PictureDecoder decoder_;
  std::function<void()> pathChanged_;
  bool quiet_ = false;
  bool holdResults_ = false;
  bool decodePictures_ = false;
  bool installEnabled_ = false;
  bool uninstallEnabled_ = false;
  std::vector<std::string> said_;
  std::vector<ShownMessage> shown_;
};

// A text of the core (CR LF between lines) with the console's line breaks, ended by one.
std::string ConsoleLines(const std::string& text);

}  // namespace bnx::cli
