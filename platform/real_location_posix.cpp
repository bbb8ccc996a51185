#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/file_system_posix.hpp"

namespace bnx {
namespace {

std::optional<std::string> RealPath(const std::string& native) {
  char* real = ::realpath(native.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string path = real;
  std::free(real);
  return path;
}

// The real place of a native path, every link on the way followed: for a path not there, the real place
// of its nearest existing folder followed by the rest as written. None when an entry on the way is
// there but leads nowhere (a link to nothing, a loop of links).
std::optional<std::string> RealPlace(std::string native) {
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  std::string rest;
  for (;;) {
    if (auto real = RealPath(native.empty() ? "." : native)) return *real + rest;
    // A link that leads nowhere (or a loop of links) has no place; any other entry that is there now was
    // made by another program since, and lies where its folder does.
    struct stat st;
    if (!native.empty() && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      if (auto real = RealPath(native)) return *real + rest;
      return std::nullopt;
    }
    const std::size_t slash = native.find_last_of('/');
    if (slash == std::string::npos) {
      rest = "/" + native + rest;
      native.clear();
    } else {
      rest = native.substr(slash) + rest;
      native = slash == 0 ? "/" : native.substr(0, slash);
    }
  }
}

// `place` (a real path) is `root` (one) or lies below it.
bool PlaceWithin(const std::string& place, const std::string& root) {
  if (root == "/") return true;
  return place == root || (place.starts_with(root) && place[root.size()] == '/');
}

}  // namespace

bool PosixFileSystem::LiesInside(const std::string& path, const std::string& folder) {
  const std::optional<std::string> root = RealPath(ResolvePosixPath(folder));
  const std::optional<std::string> place = RealPlace(ResolvePosixPath(path));
  if (!root || !place) return false;
  return PlaceWithin(*place, *root);
}

bool PosixFileSystem::EntryLiesInside(const std::string& path, const std::string& folder) {
  std::string native = ResolvePosixPath(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  const std::size_t slash = native.find_last_of('/');
  const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  if (slash == std::string::npos || slash == 0 || name.empty() || name == "." || name == "..")
    return LiesInside(path, folder);
  // The entry lies where its folder does, with its own name: a link is deleted, not what it leads to.
  const std::optional<std::string> root = RealPath(ResolvePosixPath(folder));
  const std::optional<std::string> place = RealPlace(native.substr(0, slash));
  if (!root || !place) return false;
  return PlaceWithin((*place == "/" ? std::string() : *place) + "/" + name, *root);
}

std::string PosixFileSystem::DisplayPath(const std::string& path) { return ResolvePosixPath(path); }

}  // namespace bnx
