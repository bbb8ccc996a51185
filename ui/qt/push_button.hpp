#pragma once

#include <QPushButton>

namespace bnx::qt {

// A command button that Enter and Return press while it has the focus, as Space does, the way buttons
// behave on Windows. No button of the windows is a default button: a key presses only the focused one.
class PushButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace bnx::qt
