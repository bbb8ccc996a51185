#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/window_ops.hpp"
#include "ui/win32/form_window.hpp"
#include "ui/win32/progress_window.hpp"

namespace bnx::win32 {

// The window operations of the core on the native main window and its About window. Texts are the
// core's 8-bit bytes and go to the "A" functions unchanged, in the system code page.
class Win32WindowOps final : public WindowOps {
 public:
  // Until SetName, Name() is lblName's design-time text, as the window shows it.
  Win32WindowOps(FormWindow& main, FormWindow& about, HCURSOR hand)
      : main_(main), about_(about), hand_(hand), name_(main.Layout().Find(layout::kNameLabel).text) {}

  // What a change of txtPath runs; SetPath runs it too, once, before it returns.
  void SetPathChangedHandler(std::function<void()> handler) { pathChanged_ = std::move(handler); }

  void SetCaption(const std::string& text) override;
  void SetOuterSize(int width, int height) override;
  std::uintptr_t Handle() override;
  void SetTopic(const std::string& text) override;
  void SetName(const std::string& text) override;
  std::string Name() override { return name_; }
  void SetCreator(const std::string& text) override;
  void SetDescription(const std::string& text) override;
  std::string Path() override;
  // The text of txtPath when the code page cannot hold it, in its wide form; none when it can.
  std::optional<std::wstring> UnheldPath();
  void SetPath(const std::string& text) override;
  // Loads the picture at once, or, after DeferPicture, keeps its file for LoadDeferredPicture.
  void SetPicture(const std::string& file) override;
  // The start-up's picture is decoded after the window's first paint, so that the player sees the
  // window without waiting for it: SetPicture only keeps the file until LoadDeferredPicture.
  void DeferPicture() { deferPicture_ = true; }
  // Loads the picture SetPicture kept, if any, and loads every later one at once. Raises what
  // SetPicture would have raised for it.
  void LoadDeferredPicture();
  void EnableCommands(bool install, bool uninstall) override;
  void SetCreditCaption(const std::string& text) override;
  void SetCreditGeometry(int left, int top, int width, int height) override;
  void SetLinkCursor(LinkLabel label) override;
  void SetAboutPointer(Pointer pointer) override;
  void ShowAboutModal() override;
  void DoEvents() override;
  // The shell's folder picker (MFolderBrowse), owned by the main window.
  std::string ChooseFolder() override;
  void OpenLink(const std::string& address) override;
  void MessageBox(const std::string& text, int style, const std::string& title) override;
  // Shown in the progress window, once there is one (ui/win32/progress_window.hpp).
  void SetProgressWindow(ProgressWindow* progress) { progress_ = progress; }
  void ReportProgress(const CommandProgress& progress) override;
  [[noreturn]] void EndProgram() override;

 private:
  // A link label: the window it is on and its control's name.
  struct LinkControl {
    FormWindow& window;
    std::string name;
  };
  LinkControl LinkPart(LinkLabel label) const;

  FormWindow& main_;
  FormWindow& about_;
  HCURSOR hand_;
  std::function<void()> pathChanged_;
  std::string name_;
  std::optional<std::wstring> unheldPath_;
  ProgressWindow* progress_ = nullptr;
  bool deferPicture_ = false;
  std::optional<std::string> deferredPicture_;
};

}  // namespace bnx::win32
