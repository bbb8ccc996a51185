/*
 * Turns mouse, keyboard and screen reader input on a label into the one signal clicked(), so
 * whoever connects to it need not know which was used. A mouse click takes two events, joined by
 * pressed_. The accessible side is a separate object that Qt asks LinkFactory for, and it emits
 * the label's own signal.
 */
#include "ui/qt/click_label.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace bnx::qt {
namespace {

// What a screen reader sees of a link label: a link named by its whole text, pressed to open it.
class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    // The label may show a shortened text, so the name is taken from the full one.
    if (kind == QAccessible::Name) return Label()->FullText();
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      emit Label()->clicked();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  ClickLabel* Label() const { return static_cast<ClickLabel*>(widget()); }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(ClickLabel::staticMetaObject.className()) && object->isWidgetType()) {
    return new LinkAccessible(static_cast<ClickLabel*>(object));
  }
  // Null leaves other classes to the other factories.
  return nullptr;
}

}  // namespace

ClickLabel::ClickLabel(QWidget* parent) : ElidingLabel(parent) {
  // The static runs the installation once, with the first label, and the comma gives it a value,
  // as installFactory returns none.
  static const bool factoryInstalled = (QAccessible::installFactory(&LinkFactory), true);
  (void)factoryInstalled;
  setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Worked out before pressed_ is cleared. A press that is dragged off the label and released
  // outside does not count.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  // Emitted last, so nothing here touches the label after the connected slots have run.
  if (click) emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A key held down clicks once. Its repeats are accepted too, so they do not travel on to the
      // parent widget.
      if (!event->isAutoRepeat()) emit clicked();
      event->accept();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // The frame hugs the text, as the focus of a link does.
  const QRect text = fontMetrics().boundingRect(contentsRect(), static_cast<int>(alignment()), this->text());
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = text.adjusted(-1, 0, 1, 0) & rect();
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace bnx::qt
