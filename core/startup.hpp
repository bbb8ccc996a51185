#pragma once

#include <string>

#include "core/session.hpp"

namespace bnx {

// The main window's Load: hand cursors, the remembered or detected game folder, the package paths
// below `programFolder`, the package description into the window, the installed check, the credit
// line and the window size. A missing Config.dat or tag ends the program before the window is shown.
// The place of lblAbout in the main window's layout, which the start-up sequence sets again to guard the
// credit line. The core cannot see ui/layout, so the numbers stand here too; they must stay equal.
inline constexpr int kCreditLeft = 0;
inline constexpr int kCreditTop = 5760;
inline constexpr int kCreditWidth = 5055;
inline constexpr int kCreditHeight = 255;

// The main window's outer size in twips, applied at the end of the start-up sequence.
inline constexpr int kMainOuterWidth = 5100;
inline constexpr int kMainOuterHeight = 6480;

void RunStartup(Session& session, const std::string& programFolder);

}  // namespace bnx
