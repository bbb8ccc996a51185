// A form's controls: created from the layout in the focus order, with their fonts, the link labels'
// and text boxes' keyboard behaviour, and their texts, places, tooltips, pointers and pictures.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/code_page_win32.hpp"
#include "ui/win32/control_ids.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/form_painting.hpp"
#include "ui/win32/form_window.hpp"
#include "ui/win32/link_accessible.hpp"
// After <windows.h>, which it needs.
#include <commctrl.h>

namespace bnx::win32 {
namespace {

bool SameFont(const layout::Font& a, const layout::Font& b) {
  return std::string(a.face) == b.face && a.points == b.points && a.bold == b.bold &&
         a.underline == b.underline && a.charset == b.charset;
}

bool TakesFocus(const layout::Control& control) { return control.TakesFocus(); }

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

}  // namespace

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

void FormWindow::Place(const std::string& control, int left, int top, int width, int height) {
  Part* part = Find(control);
  if (part == nullptr) return;
  Repaint(part->window);
  const RECT box = PixelBox(left, top, width, height);
  ::MoveWindow(part->window, box.left, box.top, box.right - box.left, box.bottom - box.top, FALSE);
  Repaint(part->window);
  FitLabel(*part);
}

void FormWindow::SetPointer(const std::string& label, Pointer pointer) {
  if (window_ == nullptr) {
    pendingPointers_.emplace_back(label, pointer);
    return;
  }
  if (Part* part = Find(label)) part->pointer = pointer;
}

Pointer FormWindow::PointerOf(const std::string& label) const {
  for (auto pending = pendingPointers_.rbegin(); pending != pendingPointers_.rend(); ++pending) {
    if (pending->first == label) return pending->second;
  }
  const Part* part = Find(label);
  return part != nullptr ? part->pointer : Pointer::kDefault;
}

void FormWindow::SetPicture(const std::string& image, std::unique_ptr<Picture> picture) {
  Part* part = Find(image);
  if (part == nullptr) return;
  part->picture = std::move(picture);
  ::InvalidateRect(part->window, nullptr, FALSE);
}

}  // namespace bnx::win32
