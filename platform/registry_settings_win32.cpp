#include "platform/code_page_win32.hpp"
#include "platform/owned_handle_win32.hpp"
#include "platform/registry_settings.hpp"
#include "platform/windows_api.hpp"

namespace bnx {

std::string RegistrySettings::KeyPath(const std::string& app, const std::string& section) {
  return "Software\\VB and VBA Program Settings\\" + app + "\\" + section;
}

std::string RegistrySettings::Get(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& fallback) {
  RegistryKey handle;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(app, section).c_str(), 0, KEY_QUERY_VALUE,
                      handle.Receive()) != ERROR_SUCCESS) {
    return fallback;
  }
  const std::wstring name = FromCodePage(key);
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return fallback;
  }
  // The value may change between the two calls; ask again with the size it then has.
  std::wstring value;
  LONG status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    value.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    status = ::RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(value.data()), &size);
  }
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return fallback;
  value.resize(size / sizeof(wchar_t));
  // The stored text ends with its NUL, or with none when another program wrote it carelessly.
  const std::size_t end = value.find(L'\0');
  if (end != std::wstring::npos) value.resize(end);
  // Read in its wide form, so that a text the code page cannot hold is never taken as a look-alike.
  std::optional<std::string> held = ToCodePage(value);
  if (!held) {
    unheld_ = value;
    return {};
  }
  return *held;
}

void RegistrySettings::Set(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& value) {
  RegistryKey handle;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(app, section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, handle.Receive(), nullptr) != ERROR_SUCCESS) {
    return;
  }
  ::RegSetValueExA(handle.get(), key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

void RegistrySettings::Flush() { ::RegFlushKey(HKEY_CURRENT_USER); }

}  // namespace bnx
