#pragma once

#include <string>

namespace bnx::win32 {

// Hands a web or "mailto:" address to the shell, which opens it with the program registered for it,
// maximised, without waiting. An empty address (the guard found it altered) opens nothing. Nothing is
// reported when the shell cannot open it.
void ExecuteLink(const std::string& url);

}  // namespace bnx::win32
