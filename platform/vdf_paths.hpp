#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bnx {

// The values of every key "path" (in any case), at any depth, of a text in Valve's key-value format as
// Steam writes its libraryfolders.vdf, in the order they stand; none when the text is not well formed
// (an open quote or block, a closing brace too many, a key without a value).
std::optional<std::vector<std::string>> VdfPathValues(std::string_view text);

}  // namespace bnx
