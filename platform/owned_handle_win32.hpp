#pragma once

#include "platform/owned_handle.hpp"
#include "platform/windows_api.hpp"

namespace bnx {

struct FileHandleKind {
  using Value = HANDLE;
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Close(HANDLE handle) { return ::CloseHandle(handle) != 0; }
};

struct FindHandleKind {
  using Value = HANDLE;
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Close(HANDLE handle) { return ::FindClose(handle) != 0; }
};

struct RegistryKeyKind {
  using Value = HKEY;
  static HKEY Invalid() { return nullptr; }
  static bool Close(HKEY key) { return ::RegCloseKey(key) == ERROR_SUCCESS; }
};

// A file opened with CreateFileA.
using FileHandle = OwnedHandle<FileHandleKind>;
// A listing begun with FindFirstFileA.
using FindHandle = OwnedHandle<FindHandleKind>;
// A key of the registry opened or created.
using RegistryKey = OwnedHandle<RegistryKeyKind>;

}  // namespace bnx
