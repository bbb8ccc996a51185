#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"

// Whole-file writes on a POSIX system: the new bytes go to a temporary file beside the target, are
// flushed, and are then renamed over it, so that a reader sees the old bytes or the new ones, never a part.
namespace bnx {

// Writes `pieces` beside the file that the installer's `path` names, ready to be moved over it in one
// step, and begins their flush. `sourceMode` is the new file's permission bits when the target does not
// exist yet; one that exists keeps its own, and one that may not be written is refused untouched.
std::unique_ptr<PreparedWrite> PrepareReplacement(const std::string& path,
                                                  const std::vector<std::string_view>& pieces,
                                                  std::optional<mode_t> sourceMode);

// Writes `bytes` beside the file `path` names and moves them over it in one step (see PrepareReplacement).
void ReplaceAtomically(const std::string& path, std::string_view bytes, std::optional<mode_t> sourceMode);

}  // namespace bnx
