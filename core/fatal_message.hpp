#pragma once

#include <string>

#include "core/session.hpp"

namespace bnx {

// Shows `text` in a critical-stop box titled "Error" and ends the program when it is closed.
[[noreturn]] void ShowErrorAndEnd(Session& session, const std::string& text);

}  // namespace bnx
