#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ui/control_names.hpp"

// The two windows as data, shared by the Qt and the Win32 front-end so that they cannot drift apart.
// Positions and sizes are in twips (15 to a pixel at 96 dots per inch), from the client area's top left.
namespace bnx::layout {

inline constexpr int kTwipsPerPixelAt96Dpi = 15;

enum class Kind { kLabel, kImage, kTextBox, kButton };

struct Font {
  const char* face = "Arial";
  double points = 8.25;
  bool bold = false;
  bool underline = false;
  int charset = 177;  // every font of the windows uses the Hebrew character set
};

struct Rgb {
  int red, green, blue;
};
inline constexpr Rgb kLinkBlue{0, 0, 255};

// Labels hold one line: a text too wide for its box ends in "..." and is shown whole as its tooltip.
struct Control {
  const char* name = "";
  Kind kind = Kind::kLabel;
  int left = 0, top = 0, width = 0, height = 0;
  std::string text;             // design-time text (8-bit, as the core's texts)
  std::optional<Font> font;     // none: the window's font
  std::optional<Rgb> color;     // none: the system's button-text colour
  int focusOrder = -1;          // tab position; -1 for images, which never take the focus
  bool transparent = false;     // labels: draw only the text over the window background
  bool centered = false;        // labels: text centred horizontally
  bool link = false;            // labels: opens something; shows the hand cursor
  bool multiline = false;       // text boxes
  bool verticalScroll = false;  // text boxes
  bool readOnly = false;        // text boxes: select and scroll, no editing
  bool hidden = false;
  bool border = false;       // images: single-line border
  bool stretch = false;      // images: picture stretched to the box, aspect ratio not kept
  bool programIcon = false;  // images: shows the program icon at its own size
  bool enabled = true;       // buttons

  // Text boxes, buttons and links are reached with Tab; a link opens with Enter or Space as with a click.
  // Other labels are only read.
  bool TakesFocus() const { return kind == Kind::kTextBox || kind == Kind::kButton || link; }
};

// A horizontal one-pixel line in the window-text colour, drawn from x1 to x2 at y.
struct Line {
  const char* name;
  int x1, x2, y;

  // Its ends, whichever way it was drawn.
  int Left() const { return std::min(x1, x2); }
  int Right() const { return std::max(x1, x2); }
};

enum class Frame {
  kFixedSingle,  // title bar with system menu and close box, no minimise or maximise box, task-bar button
  kToolWindow,   // small title bar with only a close box, no icon, no task-bar button
};

struct Form {
  const char* name;
  std::string caption;
  Frame frame;
  int clientWidth, clientHeight;
  int outerWidth, outerHeight;  // 0 when the platform's frame decides
  Font font;
  bool centeredOnOwner;  // otherwise centred on the screen
  std::vector<Control> controls;
  std::vector<Line> lines;

  const Control& Find(const std::string& controlName) const;
};

const Form& MainWindow();   // frmMain
const Form& AboutWindow();  // frmAbout
const Form& FormOf(FormId form);

// The control that `name` names, in its window.
const Control& Find(ControlName name);

// The client size that gives a window of `form` the outer size `outerWidth` x `outerHeight`, in twips.
// The layout's outer size was measured on a frame of its own: its difference to the client size stands
// for the frame, whatever frame the platform draws, so every control stays inside the window.
struct Size {
  int width, height;
};
Size ClientSizeFor(const Form& form, int outerWidth, int outerHeight);

// The controls that take the focus, in their tab order.
std::vector<const Control*> FocusChain(const Form& form);

}  // namespace bnx::layout
