/*
 * Sets the hidden attribute under Windows while keeping the entry's other attributes; elsewhere it
 * changes nothing and returns false.
 */
#include "native_file_system.hpp"

#if defined(_WIN32)
#include "platform/windows_api.hpp"
#endif

namespace bnx::testing {

bool MarkHidden(const std::filesystem::path& entry) {
#if defined(_WIN32)
  const DWORD attributes = ::GetFileAttributesW(entry.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         ::SetFileAttributesW(entry.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != 0;
#else
  (void)entry;
  return false;
#endif
}

}  // namespace bnx::testing
