/*
 * Keeps the full text apart from the text shown and fits it again when the text, the label's size
 * or its font changes.
 */
#include "ui/qt/eliding_label.hpp"

#include <QEvent>
#include <QFontMetrics>

namespace bnx::qt {

void ElidingLabel::SetFullText(const QString& text) {
  full_ = text;
  setAccessibleName(text);
  Fit();
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void ElidingLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Fit();
}

void ElidingLabel::Fit() {
  const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width());
  // Unchanged text is not set again, which spares the label a needless update.
  if (shown != text()) setText(shown);
  setToolTip(shown == full_ ? QString() : full_);
}

}  // namespace bnx::qt
