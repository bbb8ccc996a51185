#include <vector>

#include "platform/file_system_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

constexpr std::string_view kMark = ".bnx-";

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A process of that id runs. One that cannot be asked (another user's) counts as running.
bool Alive(unsigned long pid) {
  if (pid == ::GetCurrentProcessId()) return true;
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

}  // namespace

std::string Win32TemporaryName(const std::string& name, unsigned long pid, unsigned n) {
  return name + std::string(kMark) + std::to_string(pid) + "-" + std::to_string(n);
}

std::optional<unsigned long> Win32TemporaryWriter(const std::string& name) {
  const std::size_t mark = name.rfind(kMark);
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  const std::string_view tail = std::string_view(name).substr(mark + kMark.size());
  const std::size_t dash = tail.find('-');
  if (dash == std::string_view::npos || !AllDigits(tail.substr(0, dash)) ||
      !AllDigits(tail.substr(dash + 1))) {
    return std::nullopt;
  }
  return std::stoul(std::string(tail.substr(0, dash)));
}

namespace {

void RemoveStaleIn(const std::string& folder) {
  if (folder.empty()) return;
  const std::string prefix = folder + (folder.back() == '\\' || folder.back() == '/' ? "" : "\\");
  std::vector<std::string> stale;
  WIN32_FIND_DATAA found;
  const HANDLE find = ::FindFirstFileA((prefix + "*" + std::string(kMark) + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const std::optional<unsigned long> writer = Win32TemporaryWriter(found.cFileName);
    if (writer && !Alive(*writer)) stale.push_back(found.cFileName);
  } while (::FindNextFileA(find, &found));
  ::FindClose(find);
  // A failure leaves the file for a later run: nothing here is worth stopping the command for.
  for (const std::string& name : stale) {
    const std::string path = prefix + name;
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
  }
}

}  // namespace

void Win32FileSystem::RemoveStaleTemporaries(const std::string& folder) {
  RemoveStaleIn(folder);
  // The writes of the files that the VirtualStore holds left theirs beside those copies.
  if (const std::optional<std::string> place = VirtualStorePlaceFor(folder)) RemoveStaleIn(*place);
}

}  // namespace bnx
