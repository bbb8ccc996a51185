#include "ui/win32/win32_window_ops.hpp"

#include "core/errors.hpp"
#include "platform/code_page_win32.hpp"
#include "ui/win32/execute_link.hpp"
#include "ui/win32/folder_browse.hpp"
#include "ui/win32/unheld_folder.hpp"

namespace bnx::win32 {

void Win32WindowOps::SetCaption(const std::string& text) { ::SetWindowTextA(main_.Handle(), text.c_str()); }

void Win32WindowOps::SetOuterSize(int width, int height) {
  // The frame here is the system's: size the client area.
  const layout::Size client = layout::ClientSizeFor(main_.Layout(), width, height);
  main_.SetClientSize(client.width, client.height);
}

std::uintptr_t Win32WindowOps::Handle() { return reinterpret_cast<std::uintptr_t>(main_.Handle()); }

void Win32WindowOps::SetTopic(const std::string& text) { main_.SetText(layout::kTopicLabel, text); }

void Win32WindowOps::SetName(const std::string& text) {
  name_ = text;
  main_.SetText(layout::kNameLabel, text);
}

void Win32WindowOps::SetCreator(const std::string& text) { main_.SetText(layout::kCreatorLabel, text); }

void Win32WindowOps::SetDescription(const std::string& text) { main_.SetText(layout::kDescriptionBox, text); }

std::string Win32WindowOps::Path() {
  HWND box = main_.Control(layout::kPathBox);
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  // A folder the code page cannot hold is given to the core as a path that names nothing, never as a
  // look-alike of another folder; the window refuses to run a command on it.
  const std::optional<std::string> held = ToCodePage(text);
  unheldPath_ = held ? std::nullopt : std::optional<std::wstring>(text);
  return held ? *held : ToCodePageMarked(text);
}

std::optional<std::wstring> Win32WindowOps::UnheldPath() {
  Path();
  return unheldPath_;
}

void Win32WindowOps::SetPath(const std::string& text) {
  main_.SetText(layout::kPathBox, text);
  if (pathChanged_) pathChanged_();
}

void Win32WindowOps::SetPicture(const std::string& file) {
  if (deferPicture_) {
    deferredPicture_ = file;
    return;
  }
  RECT box{};
  ::GetClientRect(main_.Control(layout::kPicture), &box);
  main_.SetPicture(layout::kPicture, Picture::Load(file, box.right - box.left, box.bottom - box.top));
}

void Win32WindowOps::LoadDeferredPicture() {
  deferPicture_ = false;
  if (!deferredPicture_) return;
  const std::string file = std::move(*deferredPicture_);
  deferredPicture_.reset();
  SetPicture(file);
}

void Win32WindowOps::EnableCommands(bool install, bool uninstall) {
  ::EnableWindow(main_.Control(layout::kInstallButton), install ? TRUE : FALSE);
  ::EnableWindow(main_.Control(layout::kUninstallButton), uninstall ? TRUE : FALSE);
}

void Win32WindowOps::SetCreditCaption(const std::string& text) { main_.SetText(layout::kCreditLink, text); }

void Win32WindowOps::SetCreditGeometry(int left, int top, int width, int height) {
  main_.Place(layout::kCreditLink, left, top, width, height);
}

Win32WindowOps::LinkControl Win32WindowOps::LinkPart(LinkLabel label) const {
  const layout::ControlName name = layout::LinkControl(label);
  return {name.form == layout::FormId::kMain ? main_ : about_, name};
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

std::string Win32WindowOps::ChooseFolder() {
  // The picker's title is the prompt above the folder box.
  const std::wstring chosen =
      MFolderBrowse::BrowseFolder(main_.Handle(), main_.Layout().Find(layout::kFolderPrompt).text);
  // A folder the code page cannot hold is refused here, as if the picker had been cancelled.
  const std::optional<std::string> held = ToCodePage(chosen);
  if (held) return *held;
  ShowUnheldFolder(main_.Handle(), chosen);
  return {};
}

void Win32WindowOps::OpenLink(const std::string& address) { ExecuteLink(address); }

void Win32WindowOps::DoEvents() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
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

void Win32WindowOps::ReportProgress(const CommandProgress& progress) {
  if (progress_ != nullptr) progress_->Update(progress);
}

void Win32WindowOps::EndProgram() { throw ProgramEnded{}; }

}  // namespace bnx::win32
