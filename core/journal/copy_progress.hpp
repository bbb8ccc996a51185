#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/file_system.hpp"
#include "core/journal/copy_plan.hpp"
#include "core/window_ops.hpp"

// An install's copies counted against their total, as the player sees them go: the copy loop tells each
// file it has copied, and asks between its copies whether the player wants it cancelled.
namespace bnx {

// Raised by the copy loop when the player asked to cancel: no copy after the last finished one is begun.
struct InstallCancelled {};

class CopyProgress {
 public:
  // The total: every file the steps copy, at the size its source has now. A source that cannot be looked
  // at counts as empty; its copy reports the failure.
  CopyProgress(FileSystem& fs, WindowOps& window, const std::vector<ScriptStep>& steps);

  // The planned size of the `index`th file of the `step`th step.
  std::uint64_t SizeOf(std::size_t step, std::size_t index) const { return sizes_[step][index]; }
  // `files` more files copied, of `bytes` planned bytes together; tells the window.
  void Copied(std::size_t files, std::uint64_t bytes);
  // Tells the window where the copies stand, now no longer to be cancelled when `cancellable` is false.
  void Report(bool cancellable = true);
  // Raises InstallCancelled when the player has asked to cancel.
  void StopIfCancelled();

  const CommandProgress& Now() const { return now_; }

 private:
  WindowOps& window_;
  std::vector<std::vector<std::uint64_t>> sizes_;  // per step, per file
  CommandProgress now_;
};

}  // namespace bnx
