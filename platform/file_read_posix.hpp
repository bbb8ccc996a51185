#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/owned_handle_posix.hpp"

// Reading a whole ordinary file on a POSIX system, for the reads and the copies of PosixFileSystem.
namespace bnx {

// Opens the ordinary file `native` for reading and gives its status in `st`; anything else (a folder, a
// file that is not there) fails as a read of `path`.
Descriptor OpenOrdinary(const std::string& native, const std::string& path, struct stat& st);

// The whole content of the open file `fd` whose status at opening is `st`, however much it has grown
// since; a failure names `path`.
std::string ReadOpen(int fd, const struct stat& st, const std::string& path);

}  // namespace bnx
