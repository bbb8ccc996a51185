#pragma once

#include "ui/qt/eliding_label.hpp"

namespace bnx::qt {

// A link label: reports a click, the left button pressed and released over it, or Enter, Return or
// Space while it has the focus. It takes the focus by Tab, draws the focus frame, and is a link to
// screen readers, whose press action clicks it.
class ClickLabel : public ElidingLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace bnx::qt
