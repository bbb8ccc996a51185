#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/commands/elevation.hpp"
#include "core/window_ops.hpp"

namespace bnx::cli {

// The core's window operations on a console: nothing is shown but what a message box would say, which
// goes to standard output, or to standard error for the critical-stop boxes of the errors. The window's
// state (the folder, the item's name, which command is enabled) is kept for the runner to read.
class ConsoleWindow final : public WindowOps {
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

  void SetCaption(const std::string&) override {}
  void SetOuterSize(int, int) override {}
  std::uintptr_t Handle() override { return 0; }
  void SetTopic(const std::string&) override {}
  void SetName(const std::string& text) override { name_ = text; }
  std::string Name() override { return name_; }
  void SetCreator(const std::string&) override {}
  void SetDescription(const std::string&) override {}
  std::string Path() override { return path_; }
  void SetPath(const std::string& text) override;
  void SetPicture(const std::string& file) override;
  void EnableCommands(bool install, bool uninstall) override;
  void SetCreditCaption(const std::string&) override {}
  void SetCreditGeometry(int, int, int, int) override {}
  void SetLinkCursor(LinkLabel) override {}
  void SetAboutPointer(Pointer) override {}
  void ShowAboutModal() override {}
  // No folder is chosen and no link opened: there is no one to pick or to read.
  std::string ChooseFolder() override { return {}; }
  void OpenLink(const std::string&) override {}
  void DoEvents() override {}
  void MessageBox(const std::string& text, int style, const std::string& title) override;
  [[noreturn]] void EndProgram() override;

 private:
  std::ostream& out_;
  std::ostream& err_;
  PictureDecoder decoder_;
  std::function<void()> pathChanged_;
  bool quiet_ = false;
  bool holdResults_ = false;
  bool decodePictures_ = false;
  std::string name_;
  std::string path_;
  bool installEnabled_ = false;
  bool uninstallEnabled_ = false;
  std::vector<std::string> said_;
  std::vector<ShownMessage> shown_;
};

// A text of the core (CR LF between lines) with the console's line breaks, ended by one.
std::string ConsoleLines(const std::string& text);

}  // namespace bnx::cli
