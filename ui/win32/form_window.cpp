#include "ui/win32/form_window.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/code_page_win32.hpp"
#include "ui/win32/control_ids.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/link_accessible.hpp"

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

bool SameFont(const layout::Font& a, const layout::Font& b) {
  return std::string(a.face) == b.face && a.points == b.points && a.bold == b.bold &&
         a.underline == b.underline && a.charset == b.charset;
}

bool TakesFocus(const layout::Control& control) { return control.TakesFocus(); }

// A transparent label draws no background of its own: its parent repaints what lies under it first.
void RepaintUnder(HWND control) {
  HWND parent = ::GetParent(control);
  RECT box;
  ::GetWindowRect(control, &box);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  ::RedrawWindow(parent, &box, nullptr,
                 RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_UPDATENOW);
}

// The width of a control's text in its own font, in pixels.
int TextWidth(HWND control) {
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT measured{0, 0, 0, 0};
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return measured.right - measured.left;
}

// The dotted focus frame around a focused link's text, as buttons show theirs.
void DrawFocusFrame(HWND label) {
  RECT client;
  ::GetClientRect(label, &client);
  const int width = std::min<int>(TextWidth(label) + 2, client.right);
  const bool centred = (::GetWindowLongPtrA(label, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER;
  RECT frame = client;
  frame.left = centred ? (client.right - width) / 2 : 0;
  frame.right = frame.left + width;
  HDC dc = ::GetDC(label);
  ::DrawFocusRect(dc, &frame);
  ::ReleaseDC(label, dc);
}

// Link labels take the focus like buttons: Enter and Space open them, the focus frame shows on them,
// and screen readers are told they are links.
LRESULT CALLBACK LinkLabelBehaviour(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter is the link's own, not the dialog manager's.
      const LRESULT code = ::DefSubclassProc(window, message, w, l);
      const auto* key = reinterpret_cast<const MSG*>(l);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        return code | DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if ((w == VK_RETURN || w == VK_SPACE) && (l & (1 << 30)) == 0) {  // not held down and repeating
        ::SendMessageA(::GetParent(window), WM_COMMAND,
                       MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(window)), STN_CLICKED),
                       reinterpret_cast<LPARAM>(window));
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = ::DefSubclassProc(window, message, w, l);
      RepaintUnder(window);
      return result;
    }
    case WM_PAINT: {
      const LRESULT result = ::DefSubclassProc(window, message, w, l);
      if (::GetFocus() == window) DrawFocusFrame(window);
      return result;
    }
    case WM_GETOBJECT:
      if (const LRESULT link = LinkAccessibleObject(window, w, l)) return link;
      break;
    default:
      break;
  }
  return ::DefSubclassProc(window, message, w, l);
}

// A read-only text box still lets Tab leave it, as every other control does.
LRESULT CALLBACK TabLeavesTextBox(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  LRESULT result = ::DefSubclassProc(window, message, w, l);
  if (message == WM_GETDLGCODE) result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  return result;
}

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

FormWindow::FormWindow(const layout::Form& form, HINSTANCE instance, HWND owner, int dpi)
    : form_(form), owner_(owner), dpi_(dpi) {
  RegisterClassFor(form_, instance, &FormWindow::Procedure);
  // No WS_CLIPCHILDREN: the form paints its background and lines under the transparent labels.
  window_ = ::CreateWindowExA(FrameExStyle(form_.frame), WindowClassName(form_).c_str(),
                              form_.caption.c_str(), FrameStyle(form_.frame), CW_USEDEFAULT, CW_USEDEFAULT,
                              100, 100, owner, nullptr, instance, this);
  if (window_ == nullptr) throw std::runtime_error(std::string("cannot create the window ") + form_.name);
  Forms().push_back(window_);
  INITCOMMONCONTROLSEX tooltips{sizeof tooltips, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&tooltips);
  tooltip_ = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
  CreateControls(instance);
  SetClientSize(form_.clientWidth, form_.clientHeight);
}

FormWindow::~FormWindow() {
  auto& forms = Forms();
  forms.erase(std::remove(forms.begin(), forms.end(), window_), forms.end());
  ::DestroyWindow(window_);
  for (auto& [font, handle] : fonts_) ::DeleteObject(handle);
}

void FormWindow::CreateControls(HINSTANCE instance) {
  // Creation order is the tab order (and the stacking order): controls that take the focus come in
  // their focus order; the others keep their place in the layout.
  std::vector<const layout::Control*> order;
  for (const auto& control : form_.controls) order.push_back(&control);
  std::stable_sort(order.begin(), order.end(), [](const layout::Control* a, const layout::Control* b) {
    return TakesFocus(*a) && TakesFocus(*b) ? a->focusOrder < b->focusOrder : TakesFocus(*a) < TakesFocus(*b);
  });
  for (const layout::Control* control : order) {
    if (control->hidden) continue;  // picHand only holds the cursor
    const char* windowClass = "STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (control->kind) {
      case layout::Kind::kLabel:
        // One line, cut with "..." when too long; FitLabel shows the whole text as a tooltip then.
        style |= SS_NOPREFIX | SS_ENDELLIPSIS | (control->centered ? SS_CENTER : SS_LEFT);
        // Only labels with a click handler take the mouse; the others let it through to what is below.
        if (control->link) style |= SS_NOTIFY | WS_TABSTOP;
        break;
      case layout::Kind::kImage:
        style |= SS_OWNERDRAW;
        break;
      case layout::Kind::kTextBox:
        windowClass = "EDIT";
        style |= WS_TABSTOP | ES_LEFT;
        style |= control->multiline ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
        if (control->verticalScroll) style |= WS_VSCROLL;
        if (control->readOnly) style |= ES_READONLY;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case layout::Kind::kButton:
        windowClass = "BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        if (!control->enabled) style |= WS_DISABLED;
        break;
    }
    const RECT box = PixelBox(control->left, control->top, control->width, control->height);
    HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(form_, control->name)));
    // A box the player types into holds every character they type, so that a name the code page cannot
    // hold is seen as such and never silently turned into a look-alike.
    HWND child =
        control->kind == layout::Kind::kTextBox && !control->readOnly
            ? ::CreateWindowExW(exStyle, L"EDIT", FromCodePage(control->text).c_str(), style, box.left,
                                box.top, box.right - box.left, box.bottom - box.top, window_, id, instance,
                                nullptr)
            : ::CreateWindowExA(exStyle, windowClass, control->text.c_str(), style, box.left, box.top,
                                box.right - box.left, box.bottom - box.top, window_, id, instance, nullptr);
    if (child == nullptr) throw std::runtime_error(std::string("cannot create the control ") + control->name);
    ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control->font.value_or(form_.font))),
                   FALSE);
    if (control->kind == layout::Kind::kTextBox) {
      if (!control->readOnly) ::SendMessageA(child, EM_SETLIMITTEXT, 0, 0);  // no length limit
      if (control->multiline) ::SetWindowSubclass(child, &TabLeavesTextBox, 1, 0);
    }
    if (control->link) ::SetWindowSubclass(child, &LinkLabelBehaviour, 2, 0);
    Part part;
    part.layout = control;
    part.window = child;
    parts_.push_back(std::move(part));
  }
  for (auto& part : parts_) FitLabel(part);
}

void FormWindow::FitLabel(const Part& part) {
  if (part.layout->kind != layout::Kind::kLabel || tooltip_ == nullptr) return;
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = window_;
  tool.uId = static_cast<UINT_PTR>(::GetDlgCtrlID(part.window));
  RECT client;
  ::GetClientRect(part.window, &client);
  if (TextWidth(part.window) <= client.right) {
    ::SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  std::string text = Text(part.layout->name);
  tool.uFlags = TTF_SUBCLASS;
  tool.lpszText = text.data();
  // Over the form, where the mouse is: a label without a click handler lets the mouse through.
  ::GetWindowRect(part.window, &tool.rect);
  ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&tool.rect), 2);
  ::SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  ::SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string FormWindow::Tooltip(const std::string& control) const {
  const Part* part = Find(control);
  if (part == nullptr || tooltip_ == nullptr) return {};
  std::string text(1024, '\0');
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = window_;
  tool.uId = static_cast<UINT_PTR>(::GetDlgCtrlID(part->window));
  if (!::SendMessageA(tooltip_, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool))) return {};
  tool.lpszText = text.data();
  ::SendMessageA(tooltip_, TTM_GETTEXTA, text.size(), reinterpret_cast<LPARAM>(&tool));
  text.resize(std::strlen(text.c_str()));
  return text;
}

HFONT FormWindow::FontFor(const layout::Font& font) {
  for (const auto& [known, handle] : fonts_) {
    if (SameFont(known, font)) return handle;
  }
  HFONT handle =
      ::CreateFontA(PointsToFontHeight(font.points, dpi_), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                    font.underline ? TRUE : FALSE, FALSE, static_cast<BYTE>(font.charset), OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, font.face);
  fonts_.emplace_back(font, handle);
  return handle;
}

RECT FormWindow::PixelBox(int left, int top, int width, int height) const {
  const int x = TwipsToPixels(left, dpi_);
  const int y = TwipsToPixels(top, dpi_);
  return RECT{x, y, x + TwipsToPixels(width, dpi_), y + TwipsToPixels(height, dpi_)};
}

FormWindow::Part* FormWindow::Find(const std::string& name) {
  for (auto& part : parts_) {
    if (name == part.layout->name) return &part;
  }
  return nullptr;
}

const FormWindow::Part* FormWindow::Find(const std::string& name) const {
  return const_cast<FormWindow*>(this)->Find(name);
}

const FormWindow::Part* FormWindow::PartOf(HWND control) const {
  for (const auto& part : parts_) {
    if (part.window == control) return &part;
  }
  return nullptr;
}

HWND FormWindow::Control(const std::string& name) const {
  const Part* part = Find(name);
  return part != nullptr ? part->window : nullptr;
}

void FormWindow::SetText(const std::string& control, const std::string& text) {
  Part* part = Find(control);
  if (part == nullptr) return;
  if (part->layout->kind == layout::Kind::kTextBox) {
    settingText_ = true;
    ::SetWindowTextA(part->window, text.c_str());
    settingText_ = false;
  } else {
    ::SetWindowTextA(part->window, text.c_str());
    Repaint(part->window);
    FitLabel(*part);
  }
}

std::string FormWindow::Text(const std::string& control) const {
  const Part* part = Find(control);
  if (part == nullptr) return {};
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(part->window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextA(part->window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void FormWindow::Repaint(HWND control) { RepaintUnder(control); }

void FormWindow::Place(const std::string& control, int left, int top, int width, int height) {
  Part* part = Find(control);
  if (part == nullptr) return;
  Repaint(part->window);
  const RECT box = PixelBox(left, top, width, height);
  ::MoveWindow(part->window, box.left, box.top, box.right - box.left, box.bottom - box.top, FALSE);
  Repaint(part->window);
  FitLabel(*part);
}

void FormWindow::SetClientSize(int width, int height) {
  RECT frame{0, 0, TwipsToPixels(width, dpi_), TwipsToPixels(height, dpi_)};
  ::AdjustWindowRectEx(&frame, FrameStyle(form_.frame), FALSE, FrameExStyle(form_.frame));
  ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::CenterOver(HWND other) {
  RECT own;
  ::GetWindowRect(window_, &own);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromWindow(other != nullptr ? other : window_, MONITOR_DEFAULTTOPRIMARY),
                    &monitor);
  RECT around = monitor.rcWork;
  if (other != nullptr) ::GetWindowRect(other, &around);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  int x = around.left + (around.right - around.left - width) / 2;
  int y = around.top + (around.bottom - around.top - height) / 2;
  // Never off the screen, even when the owner is partly off it.
  x = std::max<int>(monitor.rcWork.left, std::min<int>(x, monitor.rcWork.right - width));
  y = std::max<int>(monitor.rcWork.top, std::min<int>(y, monitor.rcWork.bottom - height));
  ::SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetIcons(HICON big, HICON small) {
  ::SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  ::SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void FormWindow::SetPointer(const std::string& label, Pointer pointer) {
  if (Part* part = Find(label)) part->pointer = pointer;
}

Pointer FormWindow::PointerOf(const std::string& label) const {
  const Part* part = Find(label);
  return part != nullptr ? part->pointer : Pointer::kDefault;
}

void FormWindow::SetPicture(const std::string& image, std::unique_ptr<Picture> picture) {
  Part* part = Find(image);
  if (part == nullptr) return;
  part->picture = std::move(picture);
  ::InvalidateRect(part->window, nullptr, FALSE);
}

void FormWindow::Show() {
  ::ShowWindow(window_, SW_SHOW);
  ::UpdateWindow(window_);
  for (const auto& part : parts_) {
    if (TakesFocus(*part.layout) && ::IsWindowEnabled(part.window)) {
      ::SetFocus(part.window);
      break;
    }
  }
}

void FormWindow::ShowModal() {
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

LRESULT FormWindow::Colour(HDC dc, HWND control) {
  const Part* part = PartOf(control);
  if (part == nullptr)
    return ::DefWindowProcA(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(control));
  const layout::Control& layout = *part->layout;
  if (layout.kind == layout::Kind::kTextBox) {
    // Read-only, yet it looks like a text box to read from.
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
  }
  ::SetTextColor(dc, layout.color ? RGB(layout.color->red, layout.color->green, layout.color->blue)
                                  : ::GetSysColor(COLOR_BTNTEXT));
  if (layout.transparent) {
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
  }
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

void FormWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(window_, &paint);
  HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = ::SelectObject(dc, pen);
  for (const auto& line : form_.lines) {
    const int y = TwipsToPixels(line.y, dpi_);
    const int from = TwipsToPixels(line.Left(), dpi_);
    const int to = TwipsToPixels(line.Right(), dpi_);
    ::MoveToEx(dc, from, y, nullptr);
    ::LineTo(dc, to + 1, y);  // both ends drawn
  }
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
  ::EndPaint(window_, &paint);
}

void FormWindow::Draw(const DRAWITEMSTRUCT& item) const {
  const Part* part = PartOf(item.hwndItem);
  if (part == nullptr) return;
  if (part->picture) {
    part->picture->Render(item.hDC, item.rcItem);
  } else if (part->layout->programIcon && programIcon_ != nullptr) {
    ::DrawIconEx(item.hDC, 0, 0, programIcon_, 0, 0, 0, nullptr, DI_NORMAL);  // at its own size
  }
}

}  // namespace bnx::win32
