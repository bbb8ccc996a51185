#pragma once

#include <cstdint>
#include <string>

#include "core/errors.hpp"
#include "core/window_ops.hpp"

namespace bnx {

// The core's window operations where no window is drawn: the command line's console and the
// benchmarks. Whatever a window would only show (captions, sizes, labels, the picture, the buttons'
// state, cursors, the About window) does nothing; no folder is chosen and no link opened, as there is no
// one to pick or to read. The folder text and the item's name are kept, since the commands read them
// back, and ending the program throws ProgramEnded, since no event loop is left to end. What a window
// says in its message boxes is each front-end's own.
class UndrawnWindow : public WindowOps {
 public:
  void SetCaption(const std::string&) override {}
  void SetOuterSize(int, int) override {}
  std::uintptr_t Handle() override { return 0; }
  void SetTopic(const std::string&) override {}
  void SetName(const std::string& text) override { name_ = text; }
  std::string Name() override { return name_; }
  void SetCreator(const std::string&) override {}
  void SetDescription(const std::string&) override {}
  std::string Path() override { return path_; }
  // No change notification here: a front-end that runs the installed check on a change adds it.
  void SetPath(const std::string& text) override { path_ = text; }
  void SetPicture(const std::string&) override {}
  void EnableCommands(bool, bool) override {}
  void SetCreditCaption(const std::string&) override {}
  void SetCreditGeometry(int, int, int, int) override {}
  void SetLinkCursor(LinkLabel) override {}
  void SetAboutPointer(Pointer) override {}
  void ShowAboutModal() override {}
  std::string ChooseFolder() override { return {}; }
  void OpenLink(const std::string&) override {}
  void DoEvents() override {}
  [[noreturn]] void EndProgram() override { throw ProgramEnded{}; }

 private:
  std::string name_;
  std::string path_;
};

}  // namespace bnx
