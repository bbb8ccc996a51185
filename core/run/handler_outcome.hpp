#pragma once

#include <functional>
#include <string>

namespace bnx {

// How one of the window's handlers ended: it returned, it ended the program, or it failed with an error
// the player must be told of (the text names it).
struct HandlerOutcome {
  enum class Kind { kReturned, kEnded, kFailed } kind;
  std::string error;
};

// Runs a handler and sorts out how it ended, so that every front-end's event dispatch treats program
// end and run-time errors alike.
HandlerOutcome RunHandler(const std::function<void()>& handler);

}  // namespace bnx
