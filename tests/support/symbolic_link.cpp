#include "symbolic_link.hpp"

#if defined(_WIN32)
#include <string>

#include "platform/windows_api.hpp"
#endif

namespace bnx::testing {

bool MakeLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code error;
#if defined(_WIN32)
  using UnixName = char*(__cdecl*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  if (unixName == nullptr) {
    std::filesystem::create_symlink(target, link, error);
    return !error;
  }
  char* from = unixName(target.wstring().c_str());
  char* to = unixName(link.wstring().c_str());
  std::string command = std::string("ln -s \"") + from + "\" \"" + to + "\"";
  ::HeapFree(::GetProcessHeap(), 0, from);
  ::HeapFree(::GetProcessHeap(), 0, to);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA("Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  ::WaitForSingleObject(process.hProcess, 10000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return std::filesystem::exists(link, error);
#else
  std::filesystem::create_symlink(target, link, error);
  return !error;
#endif
}

}  // namespace bnx::testing
