#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include "core/errors.hpp"

namespace bnx {

// Raises RuntimeError "<what> '<path>': <the system's wording of errno>", the way every failed call of
// the POSIX file layer is told.
[[noreturn]] inline void FailWithErrno(const std::string& what, const std::string& path) {
  throw RuntimeError(what + " '" + path + "': " + std::strerror(errno));
}

}  // namespace bnx
