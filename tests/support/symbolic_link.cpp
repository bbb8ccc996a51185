#include "symbolic_link.hpp"

#if defined(_WIN32)
#include <functional>
#include <string>
#include <vector>

#include "platform/windows_api.hpp"
#endif

namespace bnx::testing {

#if defined(_WIN32)
namespace {

// Runs the Unix program `program` on the Unix paths of `paths` (with `flag` first), and waits until
// `done` holds: Wine does not wait for a Unix program it started.
bool RunOnUnixPaths(const char* program, const char* flag, const std::vector<std::filesystem::path>& paths,
                    const std::function<bool()>& done) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return false;
  // Wine hands the words to the program as they stand, quotes included: the test folders' paths hold
  // no blank.
  std::string command = std::string(program) + " " + flag;
  for (const auto& path : paths) {
    char* name = unixName(path.wstring().c_str());
    if (name == nullptr) return false;
    command.append(" ").append(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::string file = std::string("Z:\\bin\\") + program;
  if (!::CreateProcessA(file.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  for (int polls = 0; polls < 1000; ++polls) {
    if (done()) return true;
    ::Sleep(10);
  }
  return false;
}

}  // namespace
#endif

SymbolicLink::SymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link)
    : link_(link) {
  std::error_code error;
#if defined(_WIN32)
  made_ = RunOnUnixPaths("ln", "-s", {target, link}, [&] { return std::filesystem::exists(link, error); });
#else
  std::filesystem::create_symlink(target, link, error);
  made_ = !error;
#endif
}

SymbolicLink::~SymbolicLink() {
  if (!made_) return;
  std::error_code error;
#if defined(_WIN32)
  // Windows' own calls would treat the link as the folder it leads to.
  RunOnUnixPaths("rm", "-f", {link_}, [&] { return !std::filesystem::exists(link_, error); });
#else
  std::filesystem::remove(link_, error);
#endif
}

}  // namespace bnx::testing
