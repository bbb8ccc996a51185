/*
 * Builds the two windows' descriptions and answers questions about them. The small helpers fill in
 * what a kind of control has in common, the two Build functions put the controls together, and
 * MainWindow and AboutWindow each keep one finished copy. Lookups, the tab order and the frame
 * arithmetic all work from those descriptions, so a position or a tab number is changed in the
 * Build functions alone.
 */
#include "ui/layout.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/package/credits.hpp"
#include "core/window/main_window_geometry.hpp"

namespace bnx::layout {
namespace {

// The face and the character set keep the defaults of Font.
Font F(double points, bool bold = false, bool underline = false) {
  Font f;
  f.points = points;
  f.bold = bold;
  f.underline = underline;
  return f;
}

// Only the pointer to the name is kept, so the name must outlive the control, as the string
// literals of the ControlName constants do. Without a focus order set afterwards, the control
// keeps -1.
Control Make(ControlName name, Kind kind, int left, int top, int width, int height, std::string text = {},
             std::optional<Font> font = std::nullopt) {
  Control c;
  c.name = name.text;
  c.kind = kind;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.text = std::move(text);
  c.font = font;
  return c;
}

Control CenteredLabel(ControlName name, int left, int top, int width, int height, std::string text, Font font,
                      int focus) {
  Control c = Make(name, Kind::kLabel, left, top, width, height, std::move(text), font);
  c.focusOrder = focus;
  c.transparent = true;
  c.centered = true;
  return c;
}

// The link flag is what makes TakesFocus true for a label; the colour and the underlined font only
// change its looks.
Control LinkLabel(ControlName name, int left, int top, int width, int height, std::string text, Font font,
                  int focus) {
  Control c = CenteredLabel(name, left, top, width, height, std::move(text), font, focus);
  c.color = kLinkBlue;
  c.link = true;
  return c;
}

Control Button(ControlName name, int left, int top, int width, int height, std::string text, Font font,
               int focus, bool enabled) {
  Control c = Make(name, Kind::kButton, left, top, width, height, std::move(text), font);
  c.focusOrder = focus;
  c.enabled = enabled;
  return c;
}

Form BuildMainWindow() {
  // The two zeros are the outer size, filled in just below.
  Form form{"frmMain", "<topic>", Frame::kFixedSingle, 5010, 6000, 0, 0, F(8.25), false, {}, {}};
  // The outer size is the one the start-up sequence sets.
  form.outerWidth = kMainOuterWidth;
  // ClientSizeFor takes the difference between this size and the client size of 5010 x 6000 as the
  // frame.
  form.outerHeight = kMainOuterHeight;
  auto& c = form.controls;
  c.push_back(CenteredLabel(kTopicLabel, 0, 0, 5055, 375, "<Topic>", F(14.25, true), 0));
  c.push_back(LinkLabel(kAboutLink, 0, 360, 615, 255, "About", F(9, false, true), 10));

  // Centred by its numbers: 1605 on either side of a width of 1800 makes 5010, the client width.
  Control picture = Make(kPicture, Kind::kImage, 1605, 480, 1800, 1800, "");
  picture.stretch = true;
  c.push_back(picture);
  Control hand = Make(kHandPicture, Kind::kImage, 4560, 480, 540, 540, "");
  hand.hidden = true;
  hand.border = true;
  c.push_back(hand);

  c.push_back(CenteredLabel(kNameLabel, 105, 2280, 4815, 255, "<Name>", F(11.25, true), 1));
  c.push_back(CenteredLabel(kCreatorLabel, 120, 2520, 4815, 255, "<Creator>", F(11.25), 2));

  Control description =
      Make(kDescriptionBox, Kind::kTextBox, 698, 2880, 3615, 975, "<Description>\r\n", F(8.25));
  // Tab follows these numbers, not the order of the list: the box stands above the path box (4)
  // but comes after Install (6).
  description.focusOrder = 7;
  description.multiline = true;
  description.verticalScroll = true;
  description.readOnly = true;
  c.push_back(description);

  c.push_back(CenteredLabel(kFolderPrompt, 0, 4080, 4815, 255, "Choose Brawlnix folder:", F(12, true), 3));

  Control path = Make(kPathBox, Kind::kTextBox, 120, 4440, 3735, 315, "<BNX_Path>", F(8.25));
  path.focusOrder = 4;
  c.push_back(path);

  c.push_back(Button(kBrowseButton, 3960, 4440, 975, 315, "Browse...", F(8.25), 5, true));
  c.push_back(Button(kInstallButton, 758, 5040, 1695, 615, "Install", F(12, true), 6, true));
  // Starts disabled, yet keeps its place in FocusChain, which does not look at `enabled`. The two
  // buttons are centred as a pair: 758 is free on the left, 105 between them, and 5010 - 4253 =
  // 757 on the right.
  c.push_back(Button(kUninstallButton, 2558, 5040, 1695, 615, "Uninstall", F(12, true), 8, false));
  // The credit label's box is the one the start-up sequence puts it back into.
  c.push_back(LinkLabel(kCreditLink, kCreditBox.left, kCreditBox.top, kCreditBox.width, kCreditBox.height,
                        CreditLine(), F(9, false, true), 9));

  // Each line is given from right to left, so drawing code needs Left() and Right(), here 0 and
  // 5040. The right end lies 30 twips beyond the client width, so the line reaches the edge.
  form.lines = {
      {"Line2", 5040, 0, 360}, {"Line1", 5040, 0, 3960}, {"Line3", 5040, 0, 4920}, {"Line4", 5040, 0, 5760}};
  return form;
}

// The outer size stays 0 here, which leaves it to the platform's frame.
Form BuildAboutWindow() {
  Form form{"frmAbout", "About", Frame::kToolWindow, 3030, 1590, 0, 0, F(8.25), true, {}, {}};
  auto& c = form.controls;
  Control icon = Make(kProgramIcon, Kind::kImage, 120, 120, 480, 480, "");
  icon.programIcon = true;
  c.push_back(icon);
  c.push_back(CenteredLabel(kProgramTitle, 600, 120, 2415, 255, "BNX Items Installer", F(9.75, true), 0));
  c.push_back(CenteredLabel(kAuthorLabel, 600, 360, 2415, 255, AuthorCredit(), F(8.25), 1));
  c.push_back(CenteredLabel(kEmailPrompt, 135, 720, 1095, 255, "E-mail:", F(8.25), 2));
  // The box starts at 855, inside the prompt's box, which ends at 135 + 1095 = 1230. Both labels
  // are transparent, so neither paints a background over the other's text.
  c.push_back(LinkLabel(kEmailLink, 855, 720, 2055, 255, AuthorEmail(), F(8.25, false, true), 3));
  c.push_back(CenteredLabel(kSitePrompt, 15, 1080, 3015, 255, "Visit our site!", F(8.25, true), 4));
  c.push_back(LinkLabel(kWebsiteLink, 570, 1320, 1920, 255, SiteHost(), F(8.25, false, true), 5));
  return form;
}

}  // namespace

// An unknown name throws instead of returning a null, so callers need no check.
const Control& Form::Find(const std::string& controlName) const {
  for (const auto& control : controls) {
    if (controlName == control.name) return control;
  }
  throw std::out_of_range("no control " + controlName + " in " + name);
}

// Built at the first call and kept until the program ends, so references and pointers to its
// controls stay valid.
const Form& MainWindow() {
  static const Form form = BuildMainWindow();
  return form;
}

const Form& AboutWindow() {
  static const Form form = BuildAboutWindow();
  return form;
}

const Form& FormOf(FormId form) { return form == FormId::kMain ? MainWindow() : AboutWindow(); }

const Control& Find(ControlName name) { return FormOf(name.form).Find(name); }

// Needs a form with an outer size of its own, as the main window has. Given that same outer size,
// it returns the form's client size; 150 twips more in width give a client area 150 wider.
Size ClientSizeFor(const Form& form, int outerWidth, int outerHeight) {
  return {outerWidth - (form.outerWidth - form.clientWidth),
          outerHeight - (form.outerHeight - form.clientHeight)};
}

// The pointers lead into form.controls, so the form must outlive the chain and its list must not
// change. For the main window the chain runs 4 to 10; numbers 0 to 3 belong to plain labels and
// are left out.
std::vector<const Control*> FocusChain(const Form& form) {
  std::vector<const Control*> chain;
  for (const auto& control : form.controls) {
    if (control.TakesFocus()) chain.push_back(&control);
  }
  // std::sort does not keep the order of equal elements, so controls that take the focus need
  // different numbers within a window.
  std::sort(chain.begin(), chain.end(),
            [](const Control* a, const Control* b) { return a->focusOrder < b->focusOrder; });
  return chain;
}

}  // namespace bnx::layout
