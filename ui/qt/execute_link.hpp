#pragma once

#include <string>

namespace bnx::qt {

// Opens an address (a web page, or a new mail for "mailto:") with the player's default program, without
// waiting for it. The empty text is what an altered link gives; it opens nothing. Failures show nothing.
bool ExecuteLink(const std::string& url);

}  // namespace bnx::qt
