#pragma once

#include <string>

namespace bnx {

// The system's own wording of a Windows error code, without the trailing line break.
std::string DescribeError(unsigned long code);

// A path as Windows has it, for messages: every separator a backslash, and each component that is there
// with the case of its name on the disk.
std::string DisplayedWin32Path(const std::string& path);

// Raises RuntimeError "<what> '<path>': <the system's wording of `code`>", the path as
// DisplayedWin32Path shows it.
[[noreturn]] void FailWith(const std::string& what, const std::string& path, unsigned long code);

}  // namespace bnx
