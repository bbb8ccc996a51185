#pragma once

#include <string>

namespace bnx {

// The system's own wording of a Windows error code, without the trailing line break.
std::string DescribeError(unsigned long code);

// Raises RuntimeError "<what> '<path>': <the system's wording of `code`>".
[[noreturn]] void FailWith(const std::string& what, const std::string& path, unsigned long code);

}  // namespace bnx
