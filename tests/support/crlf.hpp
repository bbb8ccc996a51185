#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace bnx::testing {

// The lines as the game's text files hold them: every line followed by CR LF. A table written as its
// lines reads as the file does, one line to an item.
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

}  // namespace bnx::testing
