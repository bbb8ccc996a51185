#pragma once

#include <filesystem>

namespace bnx::testing {

// Makes `link` a symbolic link to `target`, an existing file or folder; false when the system cannot.
// Wine's Windows calls cannot make one, so there the system's own ln makes it, on the Unix paths.
bool MakeLink(const std::filesystem::path& target, const std::filesystem::path& link);

}  // namespace bnx::testing
