/*
 * SIGINT only sets a process-wide flag here, which the running command polls until the catcher's
 * destructor reinstates the earlier handler.
 */
#include "ui/cli/interrupt.hpp"

#include <csignal>

namespace bnx::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void NoteInterrupt(int) { interrupted = 1; }

}  // namespace

InterruptCatcher::InterruptCatcher() {
  // Cleared before the handler goes in, so an immediate Ctrl+C is not lost.
  interrupted = 0;
  before_ = std::signal(SIGINT, NoteInterrupt);
}

InterruptCatcher::~InterruptCatcher() { std::signal(SIGINT, before_ == SIG_ERR ? SIG_DFL : before_); }

bool InterruptCatcher::Interrupted() { return interrupted != 0; }

void InterruptCatcher::Raise() { interrupted = 1; }

}  // namespace bnx::cli
