#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include "core/errors.hpp"
#include "platform/path_resolution_posix.hpp"

namespace bnx {

// Raises RuntimeError "<what> '<path>': <the system's wording of errno>", the way every failed call of
// the POSIX file layer is told. The path is shown as the file system has it (see ResolvePosixPath), not
// as the installer joined it.
[[noreturn]] inline void FailWithErrno(const std::string& what, const std::string& path) {
  const int error = errno;
  const std::string cause = std::strerror(error);
  throw RuntimeError(what + " '" + ResolvePosixPath(path) + "': " + cause, cause,
                     error == ENOENT || error == ENOTDIR);
}

}  // namespace bnx
