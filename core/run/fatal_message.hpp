#pragma once

#include <string>

#include "core/run/session.hpp"

namespace bnx {

// Shows `text` in a critical-stop box titled "Error" and ends the program when it is closed; the
// session's verdict tells what kind of failure it was.
[[noreturn]] void ShowErrorAndEnd(Session& session, const std::string& text,
                                  Verdict verdict = Verdict::kFailed);

}  // namespace bnx
