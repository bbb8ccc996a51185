/*
 * Shows a running command's progress in a dialog that stays hidden until a one-shot timer fires.
 * Begin fills the widgets and starts the timer, Update refreshes them while the command runs, and
 * End stops the timer and hides the dialog. Closing or cancelling only emits cancelAsked, so the
 * dialog stays until End is called.
 */
#include "ui/qt/progress_window.hpp"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/window/progress_text.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  auto* column = new QVBoxLayout(this);
  column->addWidget(text_);
  column->addWidget(bar_);
  column->addWidget(cancel_, 0, Qt::AlignRight);
  column->setSizeConstraint(QLayout::SetFixedSize);
  text_->setMinimumWidth(360);
  bar_->setRange(0, 1000);
  bar_->setAccessibleName(QStringLiteral("Progress"));
  delay_.setSingleShot(true);
  delay_.setTimerType(Qt::PreciseTimer);
  connect(&delay_, &QTimer::timeout, this, [this] { Appear(); });
  connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::cancelAsked);
}

void ProgressWindow::Begin(int action, const std::string& name) {
  name_ = name;
  last_ = CommandProgress{};
  last_.action = action;
  running_ = true;
  Show(last_);
  delay_.start(kProgressDelayMs);
}

void ProgressWindow::Update(const CommandProgress& progress) {
  if (!running_) return;
  Show(progress);
}

void ProgressWindow::Show(const CommandProgress& progress) {
  last_ = progress;
  setWindowTitle(DisplayText(ProgressTitle(progress.action, name_)));
  text_->setText(DisplayText(ProgressText(progress)));
  bar_->setValue(ProgressPermille(progress));
  cancel_->setEnabled(progress.cancellable);
}

void ProgressWindow::Appear() {
  if (!running_) return;
  if (QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
    // Gives the still hidden dialog its final size first, because the centring below is computed
    // from size().
    adjustSize();
    QRect area(QPoint(0, 0), size());
    area.moveCenter(owner->geometry().center());
    move(area.topLeft());
  }
  show();
}

void ProgressWindow::End() {
  running_ = false;
  delay_.stop();
  hide();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the dialog open; End uses hide(), which sends no close event.
  event->ignore();
  if (running_) emit cancelAsked();
}

// QDialog::reject would hide the dialog while the command still runs, so it is not called.
void ProgressWindow::reject() {
  if (running_) emit cancelAsked();
}

}  // namespace bnx::qt
