#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/run/session.hpp"

namespace bnx {

inline constexpr int kFighter = 0;
inline constexpr int kWeapon = 1;
inline constexpr int kBackground = 2;

// The commands' reading of the Type value: a whole number in decimal digits, a sign directly before
// the digits allowed, blanks (spaces and tabs) before and after it allowed, from -32768 to 32767.
// Anything else is no item type.
std::optional<int> ToItemType(std::string_view value);

// The message for a Type value that is no item type; it quotes the value.
std::string ItemTypeErrorText(std::string_view value);

// The item type of `value`, or the message in a critical-stop box titled "Error" and program end.
int ItemTypeOrEnd(Session& session, std::string_view value);

}  // namespace bnx
