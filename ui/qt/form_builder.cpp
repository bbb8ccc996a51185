/*
 * Turns the layout's tables into live widgets. BuildForm sets up the window, adds the lines and
 * then the controls, and links the tab order last. Make picks the builder for a control's kind,
 * which sets only what is special to that kind; name, font, geometry and visibility are applied to
 * every control in BuildForm's loop. The returned map only borrows the widgets, as the window is
 * their Qt parent and deletes them.
 */
#include "ui/qt/form_builder.hpp"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <cmath>
#include <limits>

#include "ui/qt/click_label.hpp"
#include "ui/qt/eliding_label.hpp"
#include "ui/qt/pictures.hpp"
#include "ui/qt/push_button.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {
namespace {

using layout::Control;
using layout::Kind;

// The label comes back without its text, which BuildForm sets later. With no colour of its own it
// keeps the text colour inherited from the window's palette.
QWidget* MakeLabel(const Control& c, QWidget* window) {
  ElidingLabel* label = c.link ? new ClickLabel(window) : new ElidingLabel(window);
  // Plain text always: a package's "<Name>" or "a & b" is shown as written, never as markup or an access key.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment((c.centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  label->setAutoFillBackground(!c.transparent);
  label->setFocusPolicy(c.TakesFocus() ? Qt::StrongFocus : Qt::NoFocus);
  if (c.color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(c.color->red, c.color->green, c.color->blue));
    label->setPalette(palette);
  }
  return label;
}

QWidget* MakeImage(const Control& c, QWidget* window) {
  auto* image = new QLabel(window);
  image->setFocusPolicy(Qt::NoFocus);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Without stretch a picture keeps its own size at the top left, and what exceeds the box is cut
  // off.
  image->setScaledContents(c.stretch);
  if (c.border) {
    image->setFrameShape(QFrame::Box);
    image->setLineWidth(1);
  }
  if (c.programIcon) image->setPixmap(ProgramIcon());
  return image;
}

QWidget* MakeTextBox(const Control& c, QWidget* window) {
  if (c.multiline) {
    auto* box = new QPlainTextEdit(window);
    box->setPlainText(DisplayText(c.text));
    box->setReadOnly(c.readOnly);
    // Must follow setReadOnly, which resets these flags to selection by mouse alone; the keyboard
    // flag lets the text be selected and copied without a mouse.
    if (c.readOnly) box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setVerticalScrollBarPolicy(c.verticalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control; by default it would type a tab character into an editable
    // box and hold the focus there.
    box->setTabChangesFocus(true);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
  }
  auto* box = new QLineEdit(window);
  // A QLineEdit cuts its text at 32767 characters by default, so the limit is raised before the
  // text is set.
  box->setMaxLength(std::numeric_limits<int>::max());
  box->setText(FromBytes(c.text));
  box->setReadOnly(c.readOnly);
  box->setFocusPolicy(Qt::StrongFocus);
  return box;
}

QWidget* MakeButton(const Control& c, QWidget* window) {
  // No access key: a "&" in the text is shown, not used as a shortcut.
  auto* button = new PushButton(FromBytes(c.text).replace(QLatin1Char('&'), QStringLiteral("&&")), window);
  // Inside a QDialog buttons are auto-default unless told otherwise, and Enter in another control
  // could then press one.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setEnabled(c.enabled);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

QWidget* Make(const Control& c, QWidget* window) {
  switch (c.kind) {
    case Kind::kLabel:
      return MakeLabel(c, window);
    case Kind::kImage:
      return MakeImage(c, window);
    case Kind::kTextBox:
      return MakeTextBox(c, window);
    case Kind::kButton:
      return MakeButton(c, window);
  }
  // A new Kind needs its own case above, because BuildForm uses the result without a null check.
  return nullptr;
}

}  // namespace

// Rounds to the nearest pixel: at 15 twips a pixel, 1000 twips are 66.67 and become 67.
int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / layout::kTwipsPerPixelAt96Dpi));
}

// Position and size are rounded separately, so an edge can differ by a pixel from its rounded sum:
// at 15 twips a pixel, left 22 and width 22 give 1 + 1 = 2, while 44 twips alone give 3.
QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QFont MakeFont(const layout::Font& font) {
  QFont f(QString::fromLatin1(font.face));
  // Guides Qt to a similar sans-serif font where the named face is not installed.
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(font.points);
  f.setWeight(font.bold ? QFont::Bold : QFont::Normal);
  f.setUnderline(font.underline);
  f.setItalic(false);
  f.setStrikeOut(false);
  return f;
}

Controls BuildForm(const layout::Form& form, QWidget* window) {
  window->setObjectName(QString::fromLatin1(form.name));
  window->setWindowTitle(FromBytes(form.caption));
  window->setFont(MakeFont(form.font));
  // The window is drawn in the button-face colour, its texts in the button-text colour.
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
  window->setPalette(palette);
  window->setFixedSize(TwipsToPixels(form.clientWidth), TwipsToPixels(form.clientHeight));

  // Lines first, so that they lie beneath the controls and never take a click meant for one.
  for (const layout::Line& line : form.lines) {
    auto* frame = new QFrame(window);
    frame->setObjectName(QString::fromLatin1(line.name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    frame->setGeometry(TwipsToPixels(line.Left()), TwipsToPixels(line.y),
                       TwipsToPixels(line.Right() - line.Left()), 1);
    frame->show();
  }

  Controls controls;
  for (const Control& c : form.controls) {
    QWidget* widget = Make(c, window);
    widget->setObjectName(QString::fromLatin1(c.name));
    // A control without a font of its own inherits the window's, set above.
    if (c.font) widget->setFont(MakeFont(*c.font));
    widget->setGeometry(TwipsRect(c.left, c.top, c.width, c.height));
    // Once its font and box are set, so that it is cut to what fits.
    if (auto* label = qobject_cast<ElidingLabel*>(widget)) label->SetFullText(DisplayText(c.text));
    widget->setVisible(!c.hidden);
    // Names must be unique within a form: a second control of the same name would take the first
    // one's place in the map.
    controls[c.name] = widget;
  }
  QWidget* previous = nullptr;
  // setTabOrder links two widgets at a time, so a chain A, B, C is made by the calls (A, B) and
  // (B, C). A name that is not among the form's controls makes at() throw.
  for (const Control* c : layout::FocusChain(form)) {
    QWidget* widget = controls.at(c->name);
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
  return controls;
}

}  // namespace bnx::qt
