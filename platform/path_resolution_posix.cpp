#include "platform/path_resolution_posix.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>

#include "platform/mapped_view.hpp"
#include "platform/owned_handle_posix.hpp"

namespace bnx {
namespace {

// Names are matched ignoring the case of ASCII letters only, whatever the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool PathExists(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0;
}

// The name in `folder` that matches `name` ignoring ASCII case, the first in byte order.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
  const FolderStream dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir.valid()) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view candidate = entry->d_name;
    if (EqualsIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
      best = std::string(candidate);
  }
  return best;
}

// The names of the folder in which the last missing name was looked up, for the next names looked up
// there: a package that copies a thousand files into one folder, one script line each, then lists the
// folder once rather than once for every file. The names hold while the folder keeps the modification
// time they were listed at; the files this program makes there are added, with the time they leave.
class ListedFolder {
 public:
  // The name in `folder` that `name` finds ignoring ASCII case (see FolderNames), or none.
  std::optional<std::string> Find(const std::string& folder, const std::string& name) {
    const std::lock_guard<std::mutex> guard(mutex_);
    // One status of the folder both tells whether the kept names still hold and dates a new listing.
    struct stat now;
    if (::stat(folder.c_str(), &now) != 0) {
      names_.reset();
      return std::nullopt;
    }
    if (!names_ || folder != folder_ || !SameContent(now, at_)) {
      names_.emplace(folder);
      at_ = now;
      folder_ = folder;
    }
    return names_->Find(name);
  }
  // This program has just made the entry `native`.
  void Made(const std::string& native) {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (!names_ || FolderOf(native) != folder_) return;
    names_->Add(native.substr(native.find_last_of('/') + 1));
    if (::stat(folder_.c_str(), &at_) != 0) names_.reset();
  }

 private:
  std::mutex mutex_;
  std::optional<FolderNames> names_;
  std::string folder_;
  struct stat at_ {};
};

ListedFolder& LastListedFolder() {
  static ListedFolder folder;
  return folder;
}

}  // namespace

std::string FolderOf(const std::string& native) {
  const std::size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

std::string OwnName(const std::string& native) {
  std::size_t end = native.find_last_not_of('/');
  if (end == std::string::npos) return {};
  std::size_t start = native.find_last_of('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return native.substr(start, end - start + 1);
}

void NoteMadeEntry(const std::string& native) { LastListedFolder().Made(native); }

FolderNames::FolderNames(const std::string& folder) {
  if (const FolderStream dir(::opendir(folder.c_str())); dir.valid()) {
    while (const dirent* entry = ::readdir(dir.get())) Add(entry->d_name);
  }
}

std::optional<std::string> FolderNames::Find(const std::string& name) const {
  if (exact_.count(name) != 0) return name;
  const auto match = folded_.find(Folded(name));
  if (match == folded_.end()) return std::nullopt;
  return match->second;
}

void FolderNames::Add(const std::string& name) {
  exact_.insert(name);
  const auto [at, added] = folded_.emplace(Folded(name), name);
  if (!added && name < at->second) at->second = name;
}

std::string FolderNames::Folded(std::string name) {
  for (char& c : name) c = AsciiLower(c);
  return name;
}

namespace {

// The folder that the last walk below resolved as a parent, as written and as found: the many names
// that the journal keeps below a "data" folder written "Data" then need no walk each.
class ResolvedParent {
 public:
  std::optional<std::string> Find(const std::string& written) {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (written_.empty() || written != written_ || !PathExists(found_)) return std::nullopt;
    return found_;
  }
  void Keep(std::string written, std::string found) {
    const std::lock_guard<std::mutex> guard(mutex_);
    written_ = std::move(written);
    found_ = std::move(found);
  }

 private:
  std::mutex mutex_;
  std::string written_, found_;
};

ResolvedParent& LastResolvedParent() {
  static ResolvedParent parent;
  return parent;
}

}  // namespace

std::string ResolvePosixPath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  if (native.empty() || PathExists(native)) return native;

  if (const std::size_t slash = native.find_last_of('/'); slash != std::string::npos && slash > 0) {
    const std::string name = native.substr(slash + 1);
    if (!name.empty() && name != "." && name != "..") {
      if (const auto parent = LastResolvedParent().Find(native.substr(0, slash))) {
        const std::string exact = *parent + "/" + name;
        if (PathExists(exact)) return exact;
        const auto match = LastListedFolder().Find(*parent, name);
        return match ? *parent + "/" + *match : exact;
      }
    }
  }

  // The usual miss is a new name in a folder that is there with its exact case: only the last
  // component needs looking up then, which spares a check of every folder above it.
  if (const std::size_t slash = native.find_last_of('/'); slash != std::string::npos && slash > 0) {
    const std::string name = native.substr(slash + 1);
    const std::string parent = native.substr(0, slash);
    if (!name.empty() && name != "." && name != ".." && PathExists(parent)) {
      const auto match = LastListedFolder().Find(parent, name);
      return match ? parent + "/" + *match : native;
    }
  }

  // Walk the components; each one that is missing with its exact case takes the case of the entry
  // that matches it. Once a folder is missing altogether the rest stays as written.
  std::string resolved;
  std::size_t pos = 0;
  if (native[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool parentExists = true;
  while (pos <= native.size()) {
    std::size_t slash = native.find('/', pos);
    if (slash == std::string::npos) slash = native.size();
    const std::string component = native.substr(pos, slash - pos);
    const bool atEnd = slash == native.size();
    if (!component.empty() && component != "." && component != ".." && parentExists) {
      const std::string parent = resolved.empty() ? "" : resolved;
      const std::string exact = parent + component;
      if (!PathExists(exact)) {
        // The last name is looked up in the kept listing of its folder, as above: the journal's files
        // below a "data" folder written "Data" are many names in one folder.
        const std::string folder =
            parent.empty() ? "." : (parent.size() > 1 ? parent.substr(0, parent.size() - 1) : parent);
        if (auto match =
                atEnd ? LastListedFolder().Find(folder, component) : FindIgnoringCase(folder, component)) {
          resolved = parent + *match;
        } else {
          resolved = exact;
          parentExists = false;
        }
      } else {
        resolved = exact;
      }
    } else {
      resolved += component;
    }
    if (atEnd) {
      // The folder above the last name was found: kept for the next names below it.
      if (parentExists && pos > 1) {
        LastResolvedParent().Keep(native.substr(0, pos - 1),
                                  resolved.substr(0, resolved.size() - component.size() - 1));
      }
      break;
    }
    resolved += '/';
    pos = slash + 1;
  }
  return resolved;
}

}  // namespace bnx
