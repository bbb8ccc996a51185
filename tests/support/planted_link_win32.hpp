#pragma once

#include <string>

#include "platform/code_page_win32.hpp"
#include "platform/final_path_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx::testing {

// The unix path of a Windows path when running under Wine, which exports this call; empty elsewhere.
inline std::string UnixPathOf(const std::wstring& path) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return {};
  char* name = unixName(path.c_str());
  if (name == nullptr) return {};
  std::string result = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  return result;
}

// A symbolic link to a folder, as a player with the rights to make one makes it; under Wine, whose
// CreateSymbolicLinkW makes none, by the system's own ln, which Wine shows as the same kind of link.
// `relative` is the target as seen from the link's folder, with "/" between its names.
inline bool PlantFolderLink(const std::wstring& link, const std::wstring& target,
                            const std::string& relative) {
  if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) &&
      ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  // Relative, so that Wine follows it within the drive it maps, however that drive reaches its folder.
  const std::string to = UnixPathOf(link);
  if (to.empty()) return false;
  std::wstring command = L"/bin/ln -s \"" + FromCodePage(relative) + L"\" \"" + FromCodePage(to) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return false;
  }
  ::WaitForSingleObject(process.hProcess, 10000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  // The link made by another program is seen by this one once the system follows it.
  for (int wait = 0; wait < 100; ++wait) {
    if (FinalPathOf(ToCodePageMarked(link)) == FinalPathOf(ToCodePageMarked(target))) return true;
    ::Sleep(50);
  }
  return false;
}

}  // namespace bnx::testing
