#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/file_system.hpp"
#include "core/run/command_outcome.hpp"
#include "core/run/elevator.hpp"
#include "core/settings_store.hpp"
#include "core/window_ops.hpp"

namespace bnx {

// One run of the installer: the window it drives, the machine it works on, and the package paths
// that the start-up sequence fixes for the run.
struct Session {
  WindowOps& window;
  FileSystem& fs;
  SettingsStore& settings;

  // The game's default installation folders searched on a first run, in order, each ending with its
  // separator so that a candidate's name can be appended directly.
  std::vector<std::string> defaultGameRoots;

  std::string filesPath;   // the package folder: the program's folder followed by "\Files"
  std::string configPath;  // filesPath followed by "\Config.dat"

  // How long a command waits for another installer to finish with the game folder's table and ledger.
  std::chrono::milliseconds lockPatience{5000};

  // Runs a change with an administrator's rights when the player's do not allow it; none where the
  // front-end cannot ask for them.
  Elevator* elevator = nullptr;

  // How the last command ended, for a front-end that reports more than its message boxes.
  CommandReport report{};
};

}  // namespace bnx
