#pragma once

namespace bnx::cli {

// Ctrl+C while a command runs asks it to cancel instead of ending the program: for as long as the object
// lives, an interrupt is only noted. A second one is noted too; the command ends as it can.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // An interrupt came since the catcher was made.
  static bool Interrupted();
  // As an interrupt would: for the tests.
  static void Raise();

 private:
  void (*before_)(int);
};

}  // namespace bnx::cli
