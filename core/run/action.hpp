#pragma once

namespace bnx {

// What a command is doing, as the copy script and the result message are told.
inline constexpr int kActionInstall = 1;
inline constexpr int kActionUninstall = 2;

}  // namespace bnx
