/*
 * Passes window operations on to another window with arguments and results untouched, so that a
 * derived class can alter one and inherit the rest. Wrappers can be stacked, since the wrapped
 * window may itself be a forwarding one; a call then travels inwards layer by layer. Calls that
 * the wrapped window makes on itself do not come back out through the wrapper's overrides.
 */
#pragma once

#include "core/errors.hpp"
#include "core/window_ops.hpp"

namespace bnx {

// A window that hands every operation to another one: a front-end's addition to a window overrides only
// what it adds to.
class ForwardingWindow : public WindowOps {
 public:
  // Only the reference is kept: the wrapped window is not owned and must outlive this object.
  explicit ForwardingWindow(WindowOps& window) : window_(window) {}

  void SetCaption(const std::string& text) override { window_.SetCaption(text); }
  void SetOuterSize(int width, int height) override { window_.SetOuterSize(width, height); }
  std::uintptr_t Handle() override { return window_.Handle(); }
  void SetTopic(const std::string& text) override { window_.SetTopic(text); }
  void SetName(const std::string& text) override { window_.SetName(text); }
  std::string Name() override { return window_.Name(); }
  void SetCreator(const std::string& text) override { window_.SetCreator(text); }
  void SetDescription(const std::string& text) override { window_.SetDescription(text); }
  std::string Path() override { return window_.Path(); }
  void SetPath(const std::string& text) override { window_.SetPath(text); }
  void SetPicture(const std::string& file) override { window_.SetPicture(file); }
  void EnableCommands(bool install, bool uninstall) override { window_.EnableCommands(install, uninstall); }
  void SetCreditCaption(const std::string& text) override { window_.SetCreditCaption(text); }
  void SetCreditGeometry(int left, int top, int width, int height) override {
    window_.SetCreditGeometry(left, top, width, height);
  }
  void SetLinkCursor(LinkLabel label) override { window_.SetLinkCursor(label); }
  void SetAboutPointer(Pointer pointer) override { window_.SetAboutPointer(pointer); }
  void ShowAboutModal() override { window_.ShowAboutModal(); }
  std::string ChooseFolder() override { return window_.ChooseFolder(); }
  void OpenLink(const std::string& address) override { window_.OpenLink(address); }
  void DoEvents() override { window_.DoEvents(); }
  void MessageBox(const std::string& text, int style, const std::string& title) override {
    window_.MessageBox(text, style, title);
  }
  void ReportProgress(const CommandProgress& progress) override { window_.ReportProgress(progress); }
  bool CancelRequested() override { return window_.CancelRequested(); }
  // Where the wrapped window ends the program by throwing ProgramEnded, that exception passes
  // through here as it is and the throw below is not reached.
  [[noreturn]] void EndProgram() override {
    window_.EndProgram();
    throw ProgramEnded{};  // EndProgram never returns; a virtual call does not tell the compiler so.
  }

 protected:
  // For an override that adds to an operation and then carries it out: calling the same method on
  // itself instead would recurse without end.
  WindowOps& Inner() { return window_; }

 private:
  WindowOps& window_;
};

}  // namespace bnx
