#pragma once

#include <QDialog>

#include "ui/qt/form_builder.hpp"

class QLabel;

namespace bnx::qt {

class ClickLabel;

// frmAbout: a fixed tool window with a close box only and no task-bar button, shown modally over the
// main window. Closing it hides it; it keeps no state, so the next opening shows the same window.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* owner);

  ClickLabel* Email() const;    // lblEmail
  ClickLabel* Website() const;  // lblWebsite
  QWidget* Control(const std::string& name) const { return controls_.at(name); }

  // Centres the window over its owner and returns when the player has closed it.
  void ShowModal();

 private:
  Controls controls_;
};

}  // namespace bnx::qt
