#pragma once

#include <functional>

namespace bnx {

// The thread that owns a front-end's windows, as a command running on a worker reaches it: each
// front-end carries the calls into its own event loop (Qt's queued calls, Win32's posted messages).
class WindowThread {
 public:
  virtual ~WindowThread() = default;
  // Runs `call` on the window's thread and returns once it has run there; the window keeps handling its
  // events meanwhile. Called from another thread only.
  virtual void Call(const std::function<void()>& call) = 0;
  // Runs `call` on the window's thread later, in the order of the posts, without waiting.
  virtual void Post(std::function<void()> call) = 0;
};

}  // namespace bnx
