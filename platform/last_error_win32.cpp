/*
 * Builds the text of errors raised for failed Windows calls. FailWith joins the other two
 * functions: it takes the wording from DescribeError and the path from DisplayedWin32Path, then
 * throws. The error code arrives as an argument, so the disk lookups made for the path cannot
 * change it.
 */
#include "core/errors.hpp"
#include "platform/last_error.hpp"
#include "platform/windows_api.hpp"

namespace bnx {

std::string DescribeError(unsigned long code) {
  char* buffer = nullptr;
  // The system allocates the text and stores its address in `buffer`, hence the cast; LocalFree
  // releases it after the copy. Placeholders such as %1 stay as written, because no arguments are
  // passed for them.
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
}

// With a folder "Games" on the disk but no "new" in it, "c:/games/new/a.txt" gives
// "c:\Games\new\a.txt": the failed lookup of "new" ends the lookups.
std::string DisplayedWin32Path(const std::string& path) {
  std::string shown;
  std::size_t start = 0;
  bool found = true;  // every component so far is there, so the next one can be looked up
  while (start <= path.size()) {
    const std::size_t end = path.find_first_of("\\/", start);
    const std::string component =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string name = component;
    // A drive ("C:") and "." or ".." are shown as written; so is what follows a missing component.
    if (found && !component.empty() && component != "." && component != ".." &&
        component.find_first_of(":*?") == std::string::npos) {
      WIN32_FIND_DATAA entry;
      const HANDLE find = ::FindFirstFileA((shown + component).c_str(), &entry);
      if (find != INVALID_HANDLE_VALUE) {
        name = entry.cFileName;
        ::FindClose(find);
      } else {
        found = false;
      }
    }
    shown += name;
    if (end == std::string::npos) break;
    shown += '\\';
    start = end + 1;
  }
  return shown;
}

void FailWith(const std::string& what, const std::string& path, unsigned long code) {
  const std::string cause = DescribeError(code);
  throw RuntimeError(what + " '" + DisplayedWin32Path(path) + "': " + cause, cause,
                     code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND);
}

}  // namespace bnx
