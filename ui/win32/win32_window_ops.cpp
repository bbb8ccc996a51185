#include "ui/win32/win32_window_ops.hpp"

#include "core/errors.hpp"

namespace bnx::win32 {

void Win32WindowOps::SetCaption(const std::string& text) { ::SetWindowTextA(main_.Handle(), text.c_str()); }

void Win32WindowOps::SetOuterSize(int width, int height) {
  // The outer size was measured on a frame of its own; the frame here is the system's. Keep the
  // layout's difference between outer and client size and size the client area, so that every
  // control stays inside the window whatever the frame's thickness.
  const layout::Form& form = main_.Layout();
  main_.SetClientSize(width - (form.outerWidth - form.clientWidth),
                      height - (form.outerHeight - form.clientHeight));
}

std::uintptr_t Win32WindowOps::Handle() { return reinterpret_cast<std::uintptr_t>(main_.Handle()); }

void Win32WindowOps::SetTopic(const std::string& text) { main_.SetText("lblTopic", text); }

void Win32WindowOps::SetName(const std::string& text) {
  name_ = text;
  main_.SetText("lblName", text);
}

void Win32WindowOps::SetCreator(const std::string& text) { main_.SetText("lblCreator", text); }

void Win32WindowOps::SetDescription(const std::string& text) { main_.SetText("txtDescription", text); }

std::string Win32WindowOps::Path() { return main_.Text("txtPath"); }

void Win32WindowOps::SetPath(const std::string& text) {
  main_.SetText("txtPath", text);
  if (pathChanged_) pathChanged_();
}

void Win32WindowOps::SetPicture(const std::string& file) {
  main_.SetPicture("imgPicture", Picture::Load(file));
}

void Win32WindowOps::EnableCommands(bool install, bool uninstall) {
  ::EnableWindow(main_.Control("cmdInstall"), install ? TRUE : FALSE);
  ::EnableWindow(main_.Control("cmdUninstall"), uninstall ? TRUE : FALSE);
}

void Win32WindowOps::SetCreditCaption(const std::string& text) { main_.SetText("lblAbout", text); }

void Win32WindowOps::SetCreditGeometry(int left, int top, int width, int height) {
  main_.Place("lblAbout", left, top, width, height);
}

Win32WindowOps::LinkControl Win32WindowOps::LinkPart(LinkLabel label) const {
  switch (label) {
    case LinkLabel::kCredit:
      return {main_, "lblAbout"};
    case LinkLabel::kAbout:
      return {main_, "lblAbout2"};
    case LinkLabel::kEmail:
      return {about_, "lblEmail"};
    case LinkLabel::kWebsite:
      return {about_, "lblWebsite"};
  }
  return {main_, ""};  // no such label: SetPointer finds no control of that name and does nothing
}

void Win32WindowOps::SetLinkCursor(LinkLabel label) {
  main_.SetLinkCursor(hand_);
  about_.SetLinkCursor(hand_);
  const LinkControl link = LinkPart(label);
  link.window.SetPointer(link.name, Pointer::kCustom);
}

void Win32WindowOps::SetAboutPointer(Pointer pointer) {
  const LinkControl about = LinkPart(LinkLabel::kAbout);
  about.window.SetPointer(about.name, pointer);
}

void Win32WindowOps::ShowAboutModal() { about_.ShowModal(); }

void Win32WindowOps::DoEvents() {
  MSG message;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      FormWindow::PassQuitOn(message);
      return;
    }
    FormWindow::DeliverMessage(message);
  }
}

void Win32WindowOps::MessageBox(const std::string& text, int style, const std::string& title) {
  // Owned by the main window once it is on the screen; before that a box of its own, with a task-bar
  // button, so that the player finds it.
  HWND owner = ::IsWindowVisible(main_.Handle()) ? main_.Handle() : nullptr;
  ::MessageBoxA(owner, text.c_str(), title.c_str(), static_cast<UINT>(style));
}

void Win32WindowOps::EndProgram() { throw ProgramEnded{}; }

}  // namespace bnx::win32
