#include "modal_answers.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

namespace bnx::testing {

ModalAnswers::ModalAnswers() {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
  timer_.start();
}

ModalAnswers::~ModalAnswers() { timer_.stop(); }

void ModalAnswers::ReadAndClose(QMessageBox* box) {
  boxes.push_back({box->windowTitle(), box->text(), box->icon()});
  box->button(QMessageBox::Ok)->click();
}

void ModalAnswers::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == current_ || !modal->isVisible()) return;
  current_ = modal;
  // The widget may be gone by the next poll; remember it only to tell a new window from this one.
  QPointer<QWidget> guard(modal);
  if (!answers_.empty()) {
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(modal);
  } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    ReadAndClose(box);
  } else {
    ++unexpectedWindows;
    modal->close();
  }
  if (guard.isNull() || !guard->isVisible()) current_ = nullptr;
}

}  // namespace bnx::testing
