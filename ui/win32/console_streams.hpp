#pragma once

#include <memory>
#include <ostream>

namespace bnx::win32 {

// Standard output and standard error of a program built for the GUI subsystem, which Windows starts
// without them: the handles it was given when they are redirected (a pipe, a file), otherwise the
// console of the program that started it, when there is one. Text goes out as it is, in the code page
// the console is set to show the program's 8-bit texts in.
class ConsoleStreams {
 public:
  ConsoleStreams();
  ~ConsoleStreams();
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

  std::ostream& Out() { return out_; }
  std::ostream& Err() { return err_; }
  // Standard error is a console, not a file or a pipe.
  bool ErrIsConsole() const { return errIsConsole_; }

 private:
  class HandleBuffer;
  std::unique_ptr<HandleBuffer> outBuffer_;
  std::unique_ptr<HandleBuffer> errBuffer_;
  std::ostream out_;
  std::ostream err_;
  bool errIsConsole_ = false;
};

}  // namespace bnx::win32
