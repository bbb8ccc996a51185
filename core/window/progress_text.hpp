#pragma once

#include <string>

#include "core/window_ops.hpp"

// The words of a running command's progress and of the question that cancels it, the same in every
// front-end.
namespace bnx {

// How long a command runs before its progress is shown: a quick one never flashes a window.
inline constexpr int kProgressDelayMs = 500;

// "Installing 'Kim'" or "Uninstalling 'Kim'".
std::string ProgressTitle(int action, const std::string& name);
// "1,234 of 4,000 files, 52.1 MB of 200.0 MB"; the bytes are left out when there are none to copy.
std::string ProgressText(const CommandProgress& progress);
// The part done, from 0 to 1000: by the bytes, or by the files when there are no bytes.
int ProgressPermille(const CommandProgress& progress);
// The question asked when the player closes a window while a command that can still be cancelled runs.
std::string CancelQuestion(int action);

}  // namespace bnx
