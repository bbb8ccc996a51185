#pragma once

#include <QWidget>
#include <string>

#include "ui/qt/form_builder.hpp"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bnx::qt {

class AboutWindow;
class ClickLabel;
class ElidingLabel;

// frmMain: the installer's window, built from the layout: fixed size, close box only, the program icon.
// It owns the About window. It only shows things and reports events; the rules live in the core.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  QWidget* Control(const std::string& name) const { return controls_.at(name); }
  // A control of this window or of its About window.
  QWidget* FormControl(layout::ControlName name) const;
  QLabel* Label(const std::string& name) const;
  ElidingLabel* TextLabel(const std::string& name) const;  // a label that shows a text, not a picture
  ClickLabel* Link(const std::string& name) const;         // lblAbout, lblAbout2
  QLabel* Picture() const;                                 // imgPicture
  QPlainTextEdit* Description() const;                     // txtDescription
  QLineEdit* PathBox() const;                              // txtPath
  QPushButton* Button(const std::string& name) const;
  AboutWindow& About() const { return *about_; }

  // Sets txtPath without reporting it as the player's edit; the caller runs the change handler itself.
  void SetPathText(const QString& text);

  // Centred on the screen it is on, focus in txtPath, then shown.
  void ShowCentred();

 signals:
  void pathEdited();  // the player changed the text of txtPath
  void closing();     // the player closes the window

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Controls controls_;
  AboutWindow* about_;
  bool settingPath_ = false;
};

}  // namespace bnx::qt
