// What a form paints itself: its separator lines, its pictures and program icon, the colours of its
// labels and read-only text boxes, what lies under a transparent label, and a focused link's frame.
#include "ui/win32/form_painting.hpp"

#include <algorithm>
#include <string>

#include "ui/win32/dpi.hpp"
#include "ui/win32/form_window.hpp"

namespace bnx::win32 {

// Works synchronously: the parent and the children in the box are erased and painted before this
// returns. FormWindow::Place therefore calls it before and after a move, to refresh both the old
// and the new place.
void RepaintUnder(HWND control) {
  HWND parent = ::GetParent(control);
  RECT box;
  ::GetWindowRect(control, &box);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  ::RedrawWindow(parent, &box, nullptr,
                 RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_UPDATENOW);
}

int TextWidth(HWND control) {
  // One more than the length, for the terminating NUL; the resize then keeps only the characters
  // copied.
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  HDC dc = ::GetDC(control);
  // A fresh DC holds the system font, so without this the width would not match what the control
  // draws.
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT measured{0, 0, 0, 0};
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return measured.right - measured.left;
}

void DrawFocusFrame(HWND label) {
  RECT client;
  ::GetClientRect(label, &client);
  // One pixel to spare on each side, but never wider than the label, whose longer text is cut.
  // Centred text 50 wide in a client 200 wide gives a frame from 74 to 126.
  const int width = std::min<int>(TextWidth(label) + 2, client.right);
  // The alignment is a value in the low style bits, not a flag, so the mask must drop SS_NOTIFY
  // and the like before comparing.
  const bool centred = (::GetWindowLongPtrA(label, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER;
  RECT frame = client;
  frame.left = centred ? (client.right - width) / 2 : 0;
  frame.right = frame.left + width;
  // DrawFocusRect inverts pixels, so a second call on the same place would remove the frame; the
  // link's focus handling repaints the label first.
  HDC dc = ::GetDC(label);
  ::DrawFocusRect(dc, &frame);
  ::ReleaseDC(label, dc);
}

void FormWindow::Repaint(HWND control) { RepaintUnder(control); }

// The returned brush fills the control's background. Each one chosen here is a system or stock
// brush, so nobody has to delete it.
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
  // The hollow brush leaves old pixels standing, which is why a text change must go through
  // RepaintUnder.
  if (layout.transparent) {
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
  }
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

void FormWindow::Paint() {
  PAINTSTRUCT paint;
  // BeginPaint has the background erased where needed, so the lines must be drawn after it.
  HDC dc = ::BeginPaint(window_, &paint);
  HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = ::SelectObject(dc, pen);
  for (const auto& line : form_.lines) {
    const int y = TwipsToPixels(line.y, dpi_);
    const int from = TwipsToPixels(line.Left(), dpi_);
    // A line from 120 to 1200 twips at 96 dpi runs from pixel 8 to 80.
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
  // A picture set at run time wins over the program icon; with neither, nothing is drawn.
  if (part->picture) {
    part->picture->Render(item.hDC, item.rcItem);
  } else if (part->layout->programIcon && programIcon_ != nullptr) {
    ::DrawIconEx(item.hDC, 0, 0, programIcon_, 0, 0, 0, nullptr, DI_NORMAL);  // at its own size
  }
}

}  // namespace bnx::win32
