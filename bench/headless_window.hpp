#pragma once

#include <string>

#include "ui/undrawn_window.hpp"

namespace bnx::bench {

// A window that shows nothing and records nothing. Besides the folder text and the item's name that
// every undrawn window keeps, it keeps the title of the last message box, so that a benchmark can tell a
// finished command from one that stopped on an error. Setting the folder runs no installed check: the
// benchmarks call it themselves.
class HeadlessWindow final : public UndrawnWindow {
 public:
  std::string lastTitle;

  void MessageBox(const std::string&, int, const std::string& title) override { lastTitle = title; }
};

}  // namespace bnx::bench
