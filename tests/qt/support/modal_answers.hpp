#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace bnx::testing {

// A message box as the player saw it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon;
};

// Plays the player's part while a handler waits in a modal window: polls for the active modal window
// and hands each new one to the next queued answer, which must close it. Message boxes without a queued
// answer are read and closed with OK, so a test never hangs on a box it did not expect; they are kept in
// `boxes` for the test to check.
class ModalAnswers : public QObject {
 public:
  using Answer = std::function<void(QWidget* modal)>;

  ModalAnswers();
  ~ModalAnswers() override;

  void Then(Answer answer) { answers_.push_back(std::move(answer)); }

  std::vector<SeenBox> boxes;
  int unexpectedWindows = 0;  // modal windows other than message boxes that no answer was queued for

  // Reads a message box into `boxes` and presses its OK button.
  void ReadAndClose(QMessageBox* box);

 private:
  void Poll();

  QTimer timer_;
  QWidget* current_ = nullptr;
  std::deque<Answer> answers_;
};

}  // namespace bnx::testing
