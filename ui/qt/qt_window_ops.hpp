#pragma once

#include <functional>

#include "core/window_ops.hpp"

class QLabel;

namespace bnx::qt {

class Dispatcher;
class MainWindow;

// The core's window operations on the Qt windows. Texts arrive as bytes and are shown decoded
// (UTF-8 when valid, else Latin-1); the item's name is kept as the bytes given, and the folder box
// is read back as the file system's bytes.
class QtWindowOps final : public WindowOps {
 public:
  QtWindowOps(MainWindow& main, Dispatcher& dispatch);

  // The change handler of txtPath, run by SetPath as by the player's typing.
  void SetPathChangedHandler(std::function<void()> handler) { pathChanged_ = std::move(handler); }

  void SetCaption(const std::string& text) override;
  void SetOuterSize(int width, int height) override;
  // The main window itself: what Qt parents a dialog to.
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
  void DoEvents() override;

  // Qt's folder dialog (MFolderBrowse), owned by the main window.
  std::string ChooseFolder() override;
  void OpenLink(const std::string& address) override;

  void MessageBox(const std::string& text, int style, const std::string& title) override;
  // Shown in the main window's progress window (ui/qt/progress_window.hpp).
  void ReportProgress(const CommandProgress& progress) override;
  [[noreturn]] void EndProgram() override;

 private:
  QLabel* LinkWidget(LinkLabel label) const;
  // After a nested event loop: if a handler in it ended the program, nothing of the caller may go on.
  void StopIfEnded() const;

  MainWindow& main_;
  Dispatcher& dispatch_;
  std::function<void()> pathChanged_;
  std::string name_;
  std::string pathGiven_;  // what the program last put into txtPath, as bytes
};

}  // namespace bnx::qt
