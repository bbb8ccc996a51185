#pragma once

#include <string>

#include "core/errors.hpp"
#include "core/window_ops.hpp"

namespace bnx::bench {

// A window that shows nothing and records nothing. It keeps only what the commands read back (the
// folder text and the item's name) and the title of the last message box, so that a benchmark can tell
// a finished command from one that stopped on an error. Ending the program throws ProgramEnded.
class HeadlessWindow final : public WindowOps {
 public:
  std::string path;
  std::string name;
  std::string lastTitle;

  void SetCaption(const std::string&) override {}
  void SetOuterSize(int, int) override {}
  std::uintptr_t Handle() override { return 0; }
  void SetTopic(const std::string&) override {}
  void SetName(const std::string& text) override { name = text; }
  std::string Name() override { return name; }
  void SetCreator(const std::string&) override {}
  void SetDescription(const std::string&) override {}
  std::string Path() override { return path; }
  // No change notification: the benchmarks call the installed check themselves.
  void SetPath(const std::string& text) override { path = text; }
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
  void MessageBox(const std::string&, int, const std::string& title) override { lastTitle = title; }
  [[noreturn]] void EndProgram() override { throw ProgramEnded{}; }
};

}  // namespace bnx::bench
