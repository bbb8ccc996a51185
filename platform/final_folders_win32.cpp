#include "platform/final_folders_win32.hpp"

#include "platform/code_page_win32.hpp"
#include "platform/final_path_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A last name that the system takes as written: no dots of its own, no stream, no wildcard, and no
// trailing dot or space, which a full path drops.
bool Plain(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.back() != '.' && name.back() != ' ' &&
         name.find_first_of(":*?\"<>|") == std::string::npos;
}

}  // namespace

std::optional<std::size_t> PlainNameAt(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos || separator == 0 || path[separator - 1] == ':' ||
      IsSeparator(path[separator - 1]) || !Plain(path.substr(separator + 1)))
    return std::nullopt;
  return separator;
}

std::optional<std::wstring> FinalFolders::Of(const std::string& path, bool absent) {
  const std::optional<std::size_t> separator = PlainNameAt(path);
  if (!separator) return FinalPathOf(path);
  // An entry that is there may be a link, which leads somewhere of its own: under Wine a link of the
  // Unix side to a file shows no sign of it, so every entry that is there is followed itself.
  if (!absent && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return FinalPathOf(path);
  const std::string folder = path.substr(0, *separator);
  const std::optional<std::wstring>& followed =
      KeptAnswer(folders_, folder, [&] { return FinalPathOf(folder); });
  if (!followed) return std::nullopt;
  const std::wstring& final = *followed;
  const std::wstring name = FromCodePage(path.substr(*separator + 1));
  return final.empty() || final.back() == L'\\' ? final + name : final + L"\\" + name;
}

}  // namespace bnx
