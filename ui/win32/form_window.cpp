// A form's frame: its window class, its creation and size, showing it (modally too), the routing of
// keyboard messages to the form they belong to, and the messages the form itself handles.
#include "ui/win32/form_window.hpp"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "ui/win32/control_ids.hpp"
#include "ui/win32/dpi.hpp"

namespace bnx::win32 {
namespace {

// Every form's window, for routing keyboard messages to the right one.
std::vector<HWND>& Forms() {
  static std::vector<HWND> forms;
  return forms;
}

DWORD FrameStyle(layout::Frame frame) {
  // Fixed frames: no sizing border, no minimise or maximise box.
  return frame == layout::Frame::kToolWindow ? WS_POPUP | WS_CAPTION | WS_SYSMENU
                                             : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
}

DWORD FrameExStyle(layout::Frame frame) { return frame == layout::Frame::kToolWindow ? WS_EX_TOOLWINDOW : 0; }

void RegisterClassFor(const layout::Form& form, HINSTANCE instance, WNDPROC procedure) {
  const std::string name = WindowClassName(form);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExA(instance, name.c_str(), &existing)) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name.c_str();
  if (!::RegisterClassExA(&wc)) throw std::runtime_error("cannot register the window class " + name);
}

}  // namespace

FormWindow::FormWindow(const layout::Form& form, HINSTANCE instance, HWND owner, int dpi, Making making)
    : form_(form), instance_(instance), owner_(owner), dpi_(dpi) {
  if (making == Making::kEverythingLater) return;
  CreateFrame();
  if (making == Making::kWhole) CreateTooltips();
}

void FormWindow::Finish() {
  if (window_ == nullptr) CreateFrame();
  if (tooltip_ == nullptr) CreateTooltips();
}

void FormWindow::CreateFrame() {
  RegisterClassFor(form_, instance_, &FormWindow::Procedure);
  // No WS_CLIPCHILDREN: the form paints its background and lines under the transparent labels.
  // Made at its size, centred on the screen: each later move or resize of a window costs Wine a few
  // milliseconds before the first paint.
  const SIZE size = FrameSize(form_.clientWidth, form_.clientHeight);
  const POINT place = CentredPlace(nullptr, size);
  window_ = ::CreateWindowExA(FrameExStyle(form_.frame), WindowClassName(form_).c_str(),
                              form_.caption.c_str(), FrameStyle(form_.frame), place.x, place.y, size.cx,
                              size.cy, owner_, nullptr, instance_, this);
  if (window_ == nullptr) throw std::runtime_error(std::string("cannot create the window ") + form_.name);
  Forms().push_back(window_);
  CreateControls(instance_);
  for (const auto& [label, pointer] : pendingPointers_) SetPointer(label, pointer);
  pendingPointers_.clear();
}

void FormWindow::CreateTooltips() {
  INITCOMMONCONTROLSEX tooltips{sizeof tooltips, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&tooltips);
  tooltip_ = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
  // Each label as it reads now; a later text fits itself.
  for (const auto& part : parts_) FitLabel(part);
}

FormWindow::~FormWindow() {
  auto& forms = Forms();
  forms.erase(std::remove(forms.begin(), forms.end(), window_), forms.end());
  if (window_ != nullptr) ::DestroyWindow(window_);
  for (auto& [font, handle] : fonts_) ::DeleteObject(handle);
}

SIZE FormWindow::FrameSize(int clientWidth, int clientHeight) const {
  RECT frame{0, 0, TwipsToPixels(clientWidth, dpi_), TwipsToPixels(clientHeight, dpi_)};
  ::AdjustWindowRectEx(&frame, FrameStyle(form_.frame), FALSE, FrameExStyle(form_.frame));
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

POINT FormWindow::CentredPlace(HWND other, SIZE size) const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  HMONITOR screen = other != nullptr     ? ::MonitorFromWindow(other, MONITOR_DEFAULTTOPRIMARY)
                    : window_ != nullptr ? ::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY)
                                         : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  ::GetMonitorInfoA(screen, &monitor);
  RECT around = monitor.rcWork;
  if (other != nullptr) ::GetWindowRect(other, &around);
  int x = around.left + (around.right - around.left - size.cx) / 2;
  int y = around.top + (around.bottom - around.top - size.cy) / 2;
  // Never off the screen, even when the owner is partly off it.
  x = std::max<int>(monitor.rcWork.left, std::min<int>(x, monitor.rcWork.right - size.cx));
  y = std::max<int>(monitor.rcWork.top, std::min<int>(y, monitor.rcWork.bottom - size.cy));
  return POINT{x, y};
}

void FormWindow::SetClientSize(int width, int height) {
  const SIZE size = FrameSize(width, height);
  RECT own;
  ::GetWindowRect(window_, &own);
  if (own.right - own.left == size.cx && own.bottom - own.top == size.cy) return;
  ::SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::CenterOver(HWND other) {
  RECT own;
  ::GetWindowRect(window_, &own);
  const POINT place = CentredPlace(other, SIZE{own.right - own.left, own.bottom - own.top});
  if (place.x == own.left && place.y == own.top) return;
  ::SetWindowPos(window_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetIcons(HICON big, HICON small) {
  ::SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  ::SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void FormWindow::Show() {
  if (window_ == nullptr) CreateFrame();
  ::ShowWindow(window_, SW_SHOW);
  ::UpdateWindow(window_);
  for (const auto& part : parts_) {
    if (part.layout->TakesFocus() && ::IsWindowEnabled(part.window)) {
      ::SetFocus(part.window);
      break;
    }
  }
}

void FormWindow::ShowModal() {
  Finish();
  modal_ = true;
  if (owner_ != nullptr) ::EnableWindow(owner_, FALSE);
  CenterOver(owner_);
  Show();
  MSG message;
  while (::IsWindowVisible(window_)) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PassQuitOn(message);
      break;
    }
    if (got == -1) break;
    DeliverMessage(message);
  }
  if (owner_ != nullptr) ::EnableWindow(owner_, TRUE);
  ::ShowWindow(window_, SW_HIDE);
  modal_ = false;
}

bool FormWindow::RouteDialogMessage(MSG& message) {
  if (message.hwnd == nullptr) return false;
  HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  const auto& forms = Forms();
  if (std::find(forms.begin(), forms.end(), root) == forms.end()) return false;
  return ::IsDialogMessageW(root, &message) != 0;
}

void FormWindow::DeliverMessage(MSG& message) {
  if (!RouteDialogMessage(message)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void FormWindow::PassQuitOn(const MSG& quit) { ::PostQuitMessage(static_cast<int>(quit.wParam)); }

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ == nullptr) return ::DefWindowProcA(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT FormWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND: {
      const Part* part = PartOf(reinterpret_cast<HWND>(l));
      if (part == nullptr && LOWORD(w) == IDOK && HIWORD(w) == BN_CLICKED) {
        // Enter: the forms have no default button, so it presses the button that has the focus, if any.
        const Part* focused = PartOf(::GetFocus());
        if (focused != nullptr && focused->layout->kind == layout::Kind::kButton) part = focused;
      }
      // Escape closes a modal window (the About window), as it closes a dialog box.
      if (part == nullptr && LOWORD(w) == IDCANCEL && modal_) {
        ::PostMessageA(window_, WM_CLOSE, 0, 0);
        return 0;
      }
      if (part == nullptr) return 0;  // Enter elsewhere, and Escape in the main window
      const layout::Kind kind = part->layout->kind;
      const WORD code = HIWORD(w);
      if (kind == layout::Kind::kTextBox && code == EN_CHANGE) {
        if (!settingText_ && onChange) onChange(part->layout->name);
      } else if ((kind == layout::Kind::kButton && code == BN_CLICKED) ||
                 (kind == layout::Kind::kLabel && code == STN_CLICKED)) {
        // A disabled button cannot be clicked, not even by a message sent to it.
        if (onClick && ::IsWindowEnabled(part->window)) onClick(part->layout->name);
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      return Colour(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
    case WM_DRAWITEM:
      Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return TRUE;
    case WM_SETCURSOR: {
      const Part* part = PartOf(reinterpret_cast<HWND>(w));
      if (part != nullptr && part->layout->link && part->pointer == Pointer::kCustom &&
          linkCursor_ != nullptr && LOWORD(l) == HTCLIENT) {
        ::SetCursor(linkCursor_);
        return TRUE;
      }
      break;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ACTIVATE:
      // A window that is not a dialog keeps its own focus across deactivation.
      if (LOWORD(w) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(window_, focus)) lastFocus_ = focus;
      } else if (lastFocus_ != nullptr && ::IsWindowEnabled(lastFocus_)) {
        ::SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (modal_) {
        // Enabled before the hide, so that the owner and not some other program becomes active.
        if (owner_ != nullptr) ::EnableWindow(owner_, TRUE);
        ::ShowWindow(window_, SW_HIDE);
      }
      if (onClose) onClose();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcA(window_, message, w, l);
}

}  // namespace bnx::win32
