#pragma once

// The file system of the platform the tests are built for, so that one test of the core runs on
// Linux against PosixFileSystem and under Windows (or Wine) against Win32FileSystem.
#if defined(_WIN32)
#include "platform/win32_file_system.hpp"
#else
#include "platform/posix_file_system.hpp"
#endif

#include <filesystem>

namespace bnx::testing {

#if defined(_WIN32)
using NativeFileSystem = Win32FileSystem;
#else
using NativeFileSystem = PosixFileSystem;
#endif

// Marks an existing entry hidden as the platform knows it: the hidden attribute on Windows. On POSIX
// an entry is hidden by a name beginning with "." instead, so this returns false there and the test
// names its entry accordingly (or skips).
bool MarkHidden(const std::filesystem::path& entry);

}  // namespace bnx::testing
