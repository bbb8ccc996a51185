#include <cstdlib>

#include "platform/default_game_roots.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

constexpr const char* kDefaultRoot = "C:\\Program Files\\Brawlnix\\";

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The folder of 32-bit programs, where a 32-bit setup of the game lands on 64-bit Windows. Read where
// Windows keeps it, rather than through the shell, whose DLL would then load at every start-up.
std::string ProgramFilesX86() {
  char folder[MAX_PATH] = {};
  DWORD size = sizeof folder;
  if (::RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                     "ProgramFilesDir (x86)", RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, folder,
                     &size) == ERROR_SUCCESS &&
      folder[0] != '\0') {
    return folder;
  }
  const char* fromEnvironment = std::getenv("ProgramFiles(x86)");
  return fromEnvironment != nullptr ? fromEnvironment : "";
}

}  // namespace

std::vector<std::string> DefaultGameRoots() {
  std::vector<std::string> roots{kDefaultRoot};
  std::string x86 = ProgramFilesX86();
  if (!x86.empty()) {
    if (x86.back() != '\\') x86 += '\\';
    x86 += "Brawlnix\\";
    if (!EqualIgnoringCase(x86, roots.front())) roots.push_back(x86);
  }
  return roots;
}

}  // namespace bnx
