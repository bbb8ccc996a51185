#pragma once

#include <QObject>

#include "core/window/window_thread.hpp"

namespace bnx::qt {

// The thread of the Qt windows, reached through queued calls on an object that lives there: a call from
// the worker runs in the window's event loop, which keeps painting and answering meanwhile. Calls still
// queued when this object goes are dropped.
class QtWindowThread final : public WindowThread {
 public:
  void Call(const std::function<void()>& call) override;
  void Post(std::function<void()> call) override;

 private:
  QObject context_;  // made on the window's thread, so its queued calls run there
};

}  // namespace bnx::qt
