#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/qt/form_builder.hpp"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bnx::qt {

class AboutWindow;
class ProgressWindow;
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
  ProgressWindow& Progress() const { return *progress_; }

  // While a command runs, the folder box and the command buttons take no input; afterwards each is as it
  // was before.
  void SetCommandRunning(bool running);
  // Asked when the player closes the window: false keeps it open (a command runs). None: always closes.
  void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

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
  ProgressWindow* progress_;
  std::function<bool()> closeGuard_;
  std::vector<std::pair<QWidget*, bool>> enabledBefore_;
  bool settingPath_ = false;
};

}  // namespace bnx::qt
