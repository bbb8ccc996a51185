#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/window_ops.hpp"

namespace bnx::testing {

// A window double that records every operation, in order, as one line of text, and keeps the state a
// real window would (texts, enabled buttons). Ending the program throws ProgramEnded.
class RecordingWindow : public WindowOps {
 public:
  struct Message {
    std::string text;
    int style;
    std::string title;
  };

  std::vector<std::string> calls;
  std::vector<Message> messages;

  std::string caption, topic, name = "<Name>", creator = "<Creator>", description = "<Description>\r\n";
  std::string path = "<BNX_Path>", picture, creditCaption;
  bool installEnabled = true, uninstallEnabled = false;
  bool ended = false;

  // Runs on every change of txtPath, as the real window's change notification does.
  std::function<void()> onPathChanged;
  // Runs as each message box is shown, to look at the files at that moment.
  std::function<void()> onMessage;
  // A picture file that the window cannot show: SetPicture raises RuntimeError for it.
  std::string unreadablePicture;
  // What the folder picker answers for the player: a folder, or the empty text for a cancelled picker.
  std::string chosenFolder;
  // Every progress report, in order; kept apart from `calls`, which tell what the player is shown.
  std::vector<CommandProgress> progress;
  // Whether the player asks to cancel, asked at every CancelRequested; none never asks.
  std::function<bool()> cancelAnswer;
  int cancelAsked = 0;  // how often the command asked

  void SetCaption(const std::string& text) override { Record("SetCaption " + text), caption = text; }
  void SetOuterSize(int width, int height) override {
    Record("SetOuterSize " + std::to_string(width) + "x" + std::to_string(height));
  }
  std::uintptr_t Handle() override { return 0x1234; }
  void SetTopic(const std::string& text) override { Record("SetTopic " + text), topic = text; }
  void SetName(const std::string& text) override { Record("SetName " + text), name = text; }
  std::string Name() override { return name; }
  void SetCreator(const std::string& text) override { Record("SetCreator " + text), creator = text; }
  void SetDescription(const std::string& text) override {
    Record("SetDescription " + text), description = text;
  }
  std::string Path() override { return path; }
  void SetPath(const std::string& text) override {
    Record("SetPath " + text);
    path = text;
    if (onPathChanged) onPathChanged();
  }
  void SetPicture(const std::string& file) override {
    Record("SetPicture " + file);
    if (!unreadablePicture.empty() && file == unreadablePicture) throw RuntimeError("not a picture: " + file);
    picture = file;
  }
  void EnableCommands(bool install, bool uninstall) override {
    Record(std::string("EnableCommands ") + (install ? "install" : "uninstall"));
    installEnabled = install;
    uninstallEnabled = uninstall;
  }
  void SetCreditCaption(const std::string& text) override {
    Record("SetCreditCaption"), creditCaption = text;
  }
  void SetCreditGeometry(int left, int top, int width, int height) override {
    Record("SetCreditGeometry " + std::to_string(left) + "," + std::to_string(top) + "," +
           std::to_string(width) + "," + std::to_string(height));
  }
  void SetLinkCursor(LinkLabel label) override {
    Record("SetLinkCursor " + std::to_string(static_cast<int>(label)));
  }
  void SetAboutPointer(Pointer pointer) override {
    Record(pointer == Pointer::kCustom ? "SetAboutPointer custom" : "SetAboutPointer default");
  }
  void ShowAboutModal() override { Record("ShowAboutModal"); }
  std::string ChooseFolder() override {
    Record("ChooseFolder");
    return chosenFolder;
  }
  void OpenLink(const std::string& address) override { Record("OpenLink " + address); }
  void DoEvents() override { Record("DoEvents"); }
  void MessageBox(const std::string& text, int style, const std::string& title) override {
    Record("MessageBox " + title + ": " + text);
    messages.push_back({text, style, title});
    if (onMessage) onMessage();
  }
  void ReportProgress(const CommandProgress& report) override { progress.push_back(report); }
  bool CancelRequested() override {
    ++cancelAsked;
    return cancelAnswer && cancelAnswer();
  }
  [[noreturn]] void EndProgram() override {
    Record("EndProgram");
    ended = true;
    throw ProgramEnded{};
  }

  // The recorded calls that begin with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& call : calls)
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace bnx::testing
