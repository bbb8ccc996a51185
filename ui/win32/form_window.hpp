#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/window_ops.hpp"
#include "platform/windows_api.hpp"
#include "ui/layout.hpp"
#include "ui/win32/picture.hpp"

namespace bnx::win32 {

// One top-level window built from its layout: the frame, the controls at their twip positions scaled
// to the screen, their fonts and colours, the separator lines, the link labels' cursors, and keyboard
// navigation in the layout's focus order. It knows nothing of the installer; it reports clicks, text
// changes and the close box to whoever listens.
// Its frame and messages are in form_window.cpp, its controls in form_controls.cpp, and what it paints
// in form_painting.cpp.
class FormWindow {
 public:
  // What the constructor makes of the window; Finish makes the rest. Every window Wine makes costs a
  // few milliseconds, so a start-up leaves what is not seen at first (the tooltips, a window shown only
  // on request) until the main window has been painted.
  enum class Making {
    kWhole,            // everything at once
    kTooltipsLater,    // the frame and its controls; the tooltips of cut-short labels on Finish
    kEverythingLater,  // nothing until Finish, or until the window is shown
  };

  // Created hidden. `owner` is the window it stays above (none for the main window).
  FormWindow(const layout::Form& form, HINSTANCE instance, HWND owner, int dpi,
             Making making = Making::kWhole);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Makes what the constructor left for later; nothing when the window is whole.
  void Finish();

  // None until the frame is made.
  HWND Handle() const { return window_; }
  HWND Control(const std::string& name) const;
  const layout::Form& Layout() const { return form_; }

  // Sets a control's text. A text box's change notification is not reported for it; the caller runs
  // whatever the change means itself, once.
  void SetText(const std::string& control, const std::string& text);
  std::string Text(const std::string& control) const;
  void Place(const std::string& control, int left, int top, int width, int height);  // twips
  // The whole text of a label cut short with "...", shown when the mouse rests on it; empty when it fits.
  std::string Tooltip(const std::string& control) const;

  void SetClientSize(int width, int height);  // twips; the frame is added as the system draws it
  void CenterOver(HWND other);                // none: centred on the screen's work area
  void SetIcons(HICON big, HICON small);
  void SetLinkCursor(HCURSOR cursor) { linkCursor_ = cursor; }
  // Kept until the label is made, when its window is not made yet.
  void SetPointer(const std::string& label, Pointer pointer);
  Pointer PointerOf(const std::string& label) const;
  void SetPicture(const std::string& image, std::unique_ptr<Picture> picture);
  void SetProgramIcon(HICON icon) { programIcon_ = icon; }

  // Shows the window (its frame and controls made first, when they are not yet) and puts the focus on the
  // first control of the focus order.
  void Show();
  // Shows the window modally to its owner, made whole first, and returns once it has been closed (hidden).
  void ShowModal();

  // Feeds a message to the keyboard navigation of the form it belongs to; true when it was used.
  static bool RouteDialogMessage(MSG& message);
  // One message taken by a message loop: to the keyboard navigation, else translated and dispatched.
  static void DeliverMessage(MSG& message);
  // A nested loop that took the quit message posts it again, so that the loop outside it ends too.
  static void PassQuitOn(const MSG& quit);

  std::function<void(const std::string& control)> onClick;   // buttons and link labels
  std::function<void(const std::string& control)> onChange;  // text boxes, by the user's hand
  std::function<void()> onClose;                             // close box, system menu, Alt+F4

 private:
  struct Part {
    const layout::Control* layout;
    HWND window = nullptr;
    Pointer pointer = Pointer::kDefault;
    std::unique_ptr<Picture> picture;
  };

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void CreateFrame();
  void CreateTooltips();
  void CreateControls(HINSTANCE instance);
  void FitLabel(const Part& part);
  HFONT FontFor(const layout::Font& font);
  const Part* PartOf(HWND control) const;
  Part* Find(const std::string& name);
  const Part* Find(const std::string& name) const;
  RECT PixelBox(int left, int top, int width, int height) const;
  SIZE FrameSize(int clientWidth, int clientHeight) const;  // pixels, for a client area in twips
  POINT CentredPlace(HWND other, SIZE size) const;          // other none: on the screen's work area
  void Repaint(HWND control);
  void Paint();
  void Draw(const DRAWITEMSTRUCT& item) const;
  LRESULT Colour(HDC dc, HWND control);

  const layout::Form& form_;
  HINSTANCE instance_;
  HWND owner_;
  int dpi_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  std::vector<Part> parts_;
  std::vector<std::pair<std::string, Pointer>> pendingPointers_;  // set before the labels were made
  std::vector<std::pair<layout::Font, HFONT>> fonts_;
  HCURSOR linkCursor_ = nullptr;
  HICON programIcon_ = nullptr;
  HWND lastFocus_ = nullptr;
  bool settingText_ = false;
  bool modal_ = false;
};

}  // namespace bnx::win32
