#pragma once

#include <string>

#include "platform/windows_api.hpp"

namespace bnx::win32 {

// The installer's window on the package in `programFolder`\Files: the program's start without
// arguments. Returns the exit code of its message loop.
int RunWindowMain(HINSTANCE instance, const std::string& programFolder);

}  // namespace bnx::win32
