#pragma once

#include <QDialog>
#include <QTimer>
#include <string>

#include "core/window_ops.hpp"

class QLabel;
class QProgressBar;
class QPushButton;

namespace bnx::qt {

// How far a running command is, in a small window of its own over the main window, so that the main
// window's layout stays as it is. It appears only when the command has run for kProgressDelayMs; its
// close box, its Cancel button and Escape ask for the command to be cancelled, they never close it.
class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressWindow(QWidget* owner);

  // A command of `action` on the item `name` (bytes) begins: the window waits for its delay, then shows.
  void Begin(int action, const std::string& name);
  void Update(const CommandProgress& progress);
  // The command has ended: the window goes, and does not come.
  void End();

  const CommandProgress& Last() const { return last_; }
  bool Running() const { return running_; }
  QLabel* Text() const { return text_; }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  void cancelAsked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Appear();
  void Show(const CommandProgress& progress);

  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QTimer delay_;
  std::string name_;
  CommandProgress last_;
  bool running_ = false;
};

}  // namespace bnx::qt
