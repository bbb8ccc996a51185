#pragma once

// The file system of the platform the tests are built for, so that one test of the core runs on
// Linux against PosixFileSystem and under Windows (or Wine) against Win32FileSystem.
#if defined(_WIN32)
#include "platform/file_system_win32.hpp"
#else
#include "platform/file_system_posix.hpp"
#endif

namespace bnx::testing {

#if defined(_WIN32)
using NativeFileSystem = Win32FileSystem;
#else
using NativeFileSystem = PosixFileSystem;
#endif

}  // namespace bnx::testing
