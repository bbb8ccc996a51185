#include <cstdlib>

#include "platform/default_game_roots.hpp"
#include "platform/windows_api.hpp"
// After <windows.h>, which it needs.
#include <shlobj.h>

namespace bnx {
namespace {

constexpr const char* kDefaultRoot = "C:\\Program Files\\Brawlnix\\";

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The folder of 32-bit programs, where a 32-bit setup of the game lands on 64-bit Windows.
std::string ProgramFilesX86() {
  char folder[MAX_PATH] = {};
  if (SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILESX86, nullptr, SHGFP_TYPE_CURRENT, folder)) &&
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
