#pragma once

#include <cstdint>
#include <string>

namespace bnx {

// Message box styles in use: an OK button alone, or with the critical-stop icon.
inline constexpr int kMsgOk = 0;
inline constexpr int kMsgCritical = 16;
inline constexpr const char* kErrorTitle = "Error";

// The four labels that open something when clicked and show the hand cursor.
enum class LinkLabel {
  kCredit /* lblAbout */,
  kAbout /* lblAbout2 */,
  kEmail /* lblEmail */,
  kWebsite /* lblWebsite */
};

// The mouse pointer of a link label: the ordinary arrow, or the hand cursor.
enum class Pointer { kDefault, kCustom };

// How far a command is: its files and their bytes, done of the total, and whether cancelling it still
// puts the game folder back as it was (an install until its table and ledger writes, an uninstall until
// its first change).
struct CommandProgress {
  int action = 0;  // kActionInstall or kActionUninstall (core/run/action.hpp)
  std::uint64_t filesDone = 0, filesTotal = 0;
  std::uint64_t bytesDone = 0, bytesTotal = 0;
  bool cancellable = true;
  bool operator==(const CommandProgress&) const = default;
};

// Every way in which the core touches the windows. Texts are the core's 8-bit bytes; each front-end
// converts them at its own boundary. Sizes and positions are in twips.
class WindowOps {
 public:
  virtual ~WindowOps() = default;

  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetOuterSize(int width, int height) = 0;
  // The platform handle of the main window, to own a system dialog.
  virtual std::uintptr_t Handle() = 0;

  virtual void SetTopic(const std::string& text) = 0;        // lblTopic
  virtual void SetName(const std::string& text) = 0;         // lblName
  virtual std::string Name() = 0;                            // lblName, the bytes last set
  virtual void SetCreator(const std::string& text) = 0;      // lblCreator
  virtual void SetDescription(const std::string& text) = 0;  // txtDescription; CR LF breaks lines

  // txtPath. Setting the text raises its change notification, which runs the installed check
  // before SetPath returns.
  virtual std::string Path() = 0;
  virtual void SetPath(const std::string& text) = 0;

  // Loads the picture of imgPicture from a file and shows it stretched to its box. A file that is
  // not a readable picture raises RuntimeError.
  virtual void SetPicture(const std::string& file) = 0;

  virtual void EnableCommands(bool install, bool uninstall) = 0;  // cmdInstall, cmdUninstall

  virtual void SetCreditCaption(const std::string& text) = 0;                    // lblAbout
  virtual void SetCreditGeometry(int left, int top, int width, int height) = 0;  // lblAbout

  // Gives a link label the hand cursor held by picHand.
  virtual void SetLinkCursor(LinkLabel label) = 0;
  // The mouse pointer of lblAbout2.
  virtual void SetAboutPointer(Pointer pointer) = 0;

  // Shows the About window modally; returns when it has been closed.
  virtual void ShowAboutModal() = 0;

  // The folder picker of cmdBrowse, modal to the main window and titled by the prompt above txtPath:
  // the chosen folder's full path, or the empty text when the player cancelled.
  virtual std::string ChooseFolder() = 0;
  // Opens a web or "mailto:" address with the player's own program, without waiting. The empty text,
  // which an altered link gives, opens nothing; a failure to open shows nothing.
  virtual void OpenLink(const std::string& address) = 0;
  // Lets pending window events run.
  virtual void DoEvents() = 0;

  // Shows a modal message box and returns when the player has closed it.
  virtual void MessageBox(const std::string& text, int style, const std::string& title) = 0;

  // How far the running command is. A command reports it from whatever thread runs it; a front-end
  // shows it on its own. By default nothing is shown.
  virtual void ReportProgress(const CommandProgress& progress) { (void)progress; }
  // Whether the player has asked to cancel the running command; a command asks between its steps. By
  // default never.
  virtual bool CancelRequested() { return false; }

  // Ends the program at once: no further handler runs and no core code after the call.
  [[noreturn]] virtual void EndProgram() = 0;
};

}  // namespace bnx
