#include "ui/win32/ole_once.hpp"

#include "platform/windows_api.hpp"
// After <windows.h>, which it needs.
#include <ole2.h>

namespace bnx::win32 {

void InitializeOleOnce() {
  static const bool initialized = SUCCEEDED(::OleInitialize(nullptr));
  (void)initialized;
}

}  // namespace bnx::win32
