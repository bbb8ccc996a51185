/*
 * Judges by text alone, without touching the file system, whether a path or a trash name has the
 * form the journal accepts. Paths are cut into components and each is tested on its own.
 * JournalPathOf first cleans up a script's destination and then puts the result through the same
 * test.
 */
#include "core/journal/entry_paths.hpp"

#include <vector>

namespace bnx {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Windows drops a name's trailing dots and blanks, so a name made of nothing else is "." or "..".
bool OnlyDotsAndBlanks(std::string_view component) {
  return component.find_first_not_of(". ") == std::string_view::npos;
}

bool IsComponent(std::string_view component) {
  if (component.empty() || OnlyDotsAndBlanks(component)) return false;
  for (const char c : component) {
    if (c == ':' || IsControl(c)) return false;
  }
  return true;
}

std::vector<std::string_view> ComponentsOf(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (;;) {
    // A doubled, leading or trailing separator gives an empty component instead of being skipped,
    // and an empty path gives one: "a//b" becomes "a", "" and "b", which IsJournalPath then
    // refuses.
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    components.push_back(path.substr(start, end - start));
    if (end == path.size()) return components;
    start = end + 1;
  }
}

// "<key>-<digits>" after `marker`.
bool IsNumbered(std::string_view name, std::string_view key, std::string_view marker) {
  if (key.empty() || !name.starts_with(key)) return false;
  name.remove_prefix(key.size());
  if (!name.starts_with(marker)) return false;
  name.remove_prefix(marker.size());
  // With the marker "-", the name "<key>-d12" leaves "d12" and fails here, so a folder's name is
  // not taken for a file's.
  return !name.empty() && name.size() <= 10 && name.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool IsJournalPath(std::string_view path) {
  for (const std::string_view component : ComponentsOf(path)) {
    if (!IsComponent(component)) return false;
  }
  return true;
}

std::optional<std::string> JournalPathOf(std::string_view destination) {
  std::string path;
  for (const std::string_view component : ComponentsOf(destination)) {
    if (component.empty() || component == ".") continue;
    if (!path.empty()) path.push_back('\\');
    path.append(component);
  }
  // The empty path means the game folder and has to skip the test, which would refuse it. "a/./b/"
  // gives "a\b"; "a\..\b" keeps its ".." and gives none.
  if (!path.empty() && !IsJournalPath(path)) return std::nullopt;
  return path;
}

bool IsTrashFolderName(std::string_view trash, std::string_view key) { return IsNumbered(trash, key, "-d"); }

bool IsTrashFileName(std::string_view trash, std::string_view key) {
  if (IsNumbered(trash, key, "-")) return true;
  const std::size_t separator = trash.find('\\');
  return separator != std::string_view::npos && IsTrashFolderName(trash.substr(0, separator), key) &&
         IsJournalPath(trash.substr(separator + 1));
}

}  // namespace bnx
