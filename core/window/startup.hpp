#pragma once

#include <string>

#include "core/run/session.hpp"

namespace bnx {

// The main window's Load: hand cursors, the remembered or detected game folder, the package paths
// below `programFolder`, the package description into the window, the installed check, the credit
// line and the window size (core/window/main_window_geometry.hpp). A missing Config.dat or tag ends the
// program before the window is shown.
void RunStartup(Session& session, const std::string& programFolder);

// Step 4 of the start-up sequence: the package folder "Files" below `programFolder` and its Config.dat.
void SetPackagePaths(Session& session, const std::string& programFolder);

// The name of the package's item, read as the start-up sequence reads it (the package paths set first):
// a missing Config.dat or Name ends the program with the start-up's message, a value that cannot be
// read raises RuntimeError.
std::string ReadItemName(Session& session, const std::string& programFolder);

}  // namespace bnx
