#include <optional>

#include "platform/file_system_win32.hpp"
#include "platform/final_folders_win32.hpp"
#include "platform/last_error.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

// The final path of an entry that is there, every link and junction on the way followed.
std::optional<std::string> FinalPath(const std::string& path) {
  // No access is asked for, only the entry's identity, so a file another program holds open still opens.
  const HANDLE entry = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string final(32768, '\0');
  const DWORD length = ::GetFinalPathNameByHandleA(entry, final.data(), static_cast<DWORD>(final.size()),
                                                   FILE_NAME_NORMALIZED);
  ::CloseHandle(entry);
  if (length == 0 || length >= final.size()) return std::nullopt;
  final.resize(length);
  return final;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

// `place` (a final path) is `root` (one) or lies below it, a trailing separator of either aside.
bool PlaceWithin(std::string place, std::string root) {
  while (!root.empty() && root.back() == '\\') root.pop_back();
  while (!place.empty() && place.back() == '\\') place.pop_back();
  return place.size() == root.size() ? StartsWithIgnoringCase(place, root)
                                     : StartsWithIgnoringCase(place, root + "\\");
}

}  // namespace

std::optional<std::string> Win32FileSystem::FinalPathOfFolder(const std::string& folder) {
  if (!remembering_) return FinalPath(folder);
  return KeptAnswer(followed_, folder, [&] { return FinalPath(folder); });
}

bool Win32FileSystem::LiesInside(const std::string& path, const std::string& folder) {
  const std::optional<std::string> root = FinalPathOfFolder(folder);
  if (!root) return false;
  // The nearest entry that is there: a new file's folder, or the file itself.
  std::string probe = path;
  std::string rest;
  for (;;) {
    while (!probe.empty() && (probe.back() == '\\' || probe.back() == '/')) probe.pop_back();
    if (probe.empty()) return false;
    if (::GetFileAttributesA(probe.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    const std::size_t separator = probe.find_last_of("\\/");
    if (separator == std::string::npos) return false;
    rest = "\\" + probe.substr(separator + 1) + rest;
    probe.resize(separator);
  }
  // A path not there yet lies where its nearest folder does, which a command asks about for each of its
  // new files; an entry that is there may be a link (under Wine one of the Unix side shows no sign of
  // it), and is followed itself. One that cannot be followed (a link to nothing) counts as outside; one
  // that another program removed meanwhile lies where its folder does.
  std::optional<std::string> place = rest.empty() ? FinalPath(probe) : FinalPathOfFolder(probe);
  if (!place && rest.empty() && ::GetFileAttributesA(probe.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const std::size_t separator = probe.find_last_of("\\/");
    if (separator == std::string::npos) return false;
    place = FinalPathOfFolder(probe.substr(0, separator));
    rest = probe.substr(separator);
  }
  if (!place) return false;
  return PlaceWithin(*place + rest, *root);
}

bool Win32FileSystem::EntryLiesInside(const std::string& path, const std::string& folder) {
  // Under Wine a deletion goes through a link of the Unix side to what it leads to: the entry's own place
  // is enough only where DeleteFile checks the very handle it deletes, that is while writes are confined.
  const std::optional<std::size_t> separator = PlainNameAt(path);
  if (!separator || !confined_) return LiesInside(path, folder);
  // The entry lies where its folder does, with its own name: the folders of a command's many deletions
  // are followed once while it remembers them.
  const std::optional<std::string> root = FinalPathOfFolder(folder);
  std::optional<std::string> place = FinalPathOfFolder(path.substr(0, *separator));
  if (!root || !place) return LiesInside(path, folder);
  while (!place->empty() && place->back() == '\\') place->pop_back();
  return PlaceWithin(*place + path.substr(*separator), *root);
}

std::string Win32FileSystem::DisplayPath(const std::string& path) {
  return remembering_ ? displayed_.Of(path) : DisplayedWin32Path(path);
}

}  // namespace bnx
