/*
 * Resolves a path to the place its links lead to, and tests whether such a path lies below given
 * folders. FinalPathOf splits the full path into a root and names and walks them from the root; at
 * a link it puts the target in place of the part already walked and starts again. The deepest
 * entry reached is then opened so that the system can spell it, and names that are not there yet
 * are appended as written. LiesWithin only compares text, so its arguments must already be in that
 * final form.
 */
#include "platform/final_path_win32.hpp"

#include <cstring>
#include <vector>

#include "platform/code_page_win32.hpp"
#include "platform/owned_handle_win32.hpp"
#include "platform/windows_api.hpp"
// After <windows.h>, which it needs.
#include <winioctl.h>

namespace bnx {
namespace {

// "\\?\C:\x" gives "C:\x"; "\\?\UNC\server\share" gives "\\server\share".
std::wstring WithoutPrefix(std::wstring path) {
  // Tested before the shorter prefix, which matches these paths too and would leave
  // "UNC\server\share". Seven of the eight characters go, so one backslash stays and the one added
  // makes the pair.
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\" + path.substr(7);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

// FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened as well as a file.
std::optional<std::wstring> FinalPathOfEntry(const std::wstring& path) {
  // No access is asked for, only the entry's identity: a file another program holds open still opens.
  const FileHandle entry(::CreateFileW(path.c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry.valid()) return std::nullopt;
  return FinalPathOfOpened(entry.get());
}

}  // namespace

std::optional<std::wstring> FinalPathOfOpened(void* handle) {
  std::wstring final(32768, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  // When the buffer is too small the call returns the size it needs, not zero, so both results
  // count as failure.
  if (length == 0 || length >= final.size()) return std::nullopt;
  final.resize(length);
  return WithoutPrefix(final);
}

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return folder.empty() || IsSeparator(folder.back()) ? folder + name : folder + L"\\" + name;
}

std::wstring FullPath(const std::wstring& path) {
  // This size counts the terminating NUL and the second call's length does not, so a length that
  // reaches the size means the result did not fit.
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

// A full path as its root ("C:\" or "\\server\share\") and its names.
struct SplitPath {
  std::wstring root;
  std::vector<std::wstring> names;
};

// "C:\a\\b" gives the root "C:\" and the names "a" and "b", as empty names are dropped. A path of
// neither form keeps an empty root, which FinalPathOf refuses.
SplitPath Split(const std::wstring& full) {
  SplitPath split;
  std::size_t at = 0;
  if (full.size() >= 3 && full[1] == L':' && IsSeparator(full[2])) {
    split.root = full.substr(0, 3);
    at = 3;
  } else if (full.rfind(L"\\\\", 0) == 0) {
    const std::size_t server = full.find_first_of(L"\\/", 2);
    const std::size_t share = server == std::wstring::npos ? server : full.find_first_of(L"\\/", server + 1);
    at = share == std::wstring::npos ? full.size() : share + 1;
    split.root = full.substr(0, at);
  }
  while (at < full.size()) {
    const std::size_t end = full.find_first_of(L"\\/", at);
    const std::wstring name = full.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (!name.empty()) split.names.push_back(name);
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return split;
}

// The offsets and lengths of the names in a symbolic link's or a mount point's reparse data.
struct LinkNames {
  // All are byte counts, and the offsets start at the name buffer, not at the start of the data.
  USHORT substituteOffset, substituteLength, printOffset, printLength;
};

// Where the symbolic link or junction at `path` leads, as a full path; none for any other entry.
std::optional<std::wstring> LinkTarget(const std::wstring& path) {
  const FileHandle link(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!link.valid()) return std::nullopt;
  std::vector<BYTE> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!::DeviceIoControl(link.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                         static_cast<DWORD>(data.size()), &got, nullptr) ||
      got < 8 + sizeof(LinkNames)) {
    return std::nullopt;
  }
  ULONG tag = 0;
  std::memcpy(&tag, data.data(), sizeof tag);
  const std::size_t names = 8;  // after the tag and the lengths
  std::size_t buffer = names + sizeof(LinkNames);
  bool relative = false;
  if (tag == IO_REPARSE_TAG_SYMLINK) {
    // A symbolic link has four bytes of flags before its name buffer, which thus begins at byte
    // 20; a mount point's begins at 16.
    ULONG flags = 0;
    std::memcpy(&flags, data.data() + buffer, sizeof flags);
    relative = (flags & 1) != 0;  // SYMLINK_FLAG_RELATIVE
    buffer += sizeof flags;
  } else if (tag != IO_REPARSE_TAG_MOUNT_POINT) {
    return std::nullopt;
  }
  LinkNames at{};
  std::memcpy(&at, data.data() + names, sizeof at);
  const bool usePrint = at.printLength > 0;
  const std::size_t offset = buffer + (usePrint ? at.printOffset : at.substituteOffset);
  const std::size_t length = usePrint ? at.printLength : at.substituteLength;
  // The offsets come from the disk, so they are checked against the bytes received before anything
  // is copied.
  if (offset + length > got) return std::nullopt;
  std::wstring target(length / sizeof(wchar_t), L'\0');
  std::memcpy(target.data(), data.data() + offset, length);
  if (target.rfind(L"\\??\\", 0) == 0) target = target.substr(4);
  target = WithoutPrefix(target);
  // A relative target counts from the folder holding the link: "..\b" in "C:\a\link" becomes
  // "C:\a\..\b", which FullPath turns into "C:\b".
  if (relative) {
    const std::size_t separator = path.find_last_of(L"\\/");
    target = Join(separator == std::wstring::npos ? std::wstring() : path.substr(0, separator), target);
  }
  return FullPath(target);
}

}  // namespace

std::optional<std::wstring> FinalPathOf(const std::string& path) {
  // Every link on the way is followed by reading where it leads, which Windows and its emulations
  // report alike; the system then gives the final form of what is there.
  SplitPath split = Split(FullPath(FromCodePage(path)));
  if (split.root.empty()) return std::nullopt;
  std::wstring reached = split.root;
  std::size_t next = 0;
  for (int hops = 0; next < split.names.size();) {
    const std::wstring entry = Join(reached, split.names[next]);
    const DWORD attributes = ::GetFileAttributesW(entry.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) break;  // the rest is not there yet
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // A reparse point that gives no target is walked like an ordinary entry.
      if (std::optional<std::wstring> target = LinkTarget(entry)) {
        if (++hops > 32) return std::nullopt;  // a loop of links
        std::wstring rest = *target;
        // With "C:\g\link\x" and a link to "D:\data", the walk starts again on "D:\data\x", since
        // folders of the target may be links too. The hop count carries over.
        for (std::size_t i = next + 1; i < split.names.size(); ++i) rest = Join(rest, split.names[i]);
        split = Split(rest);
        if (split.root.empty()) return std::nullopt;
        reached = split.root;
        next = 0;
        continue;
      }
    }
    reached = entry;
    ++next;
  }
  // If the entry cannot be opened, the walked path stands as spelled. Stopping at three characters
  // keeps the backslash of "C:\".
  std::wstring final = FinalPathOfEntry(reached).value_or(reached);
  while (final.size() > 3 && IsSeparator(final.back())) final.pop_back();
  for (std::size_t i = next; i < split.names.size(); ++i) final = Join(final, split.names[i]);
  return final;
}

bool LiesWithin(const std::wstring& path, const std::vector<std::wstring>& folders) {
  for (std::wstring folder : folders) {
    while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
    if (folder.empty() || path.size() < folder.size()) continue;
    // The match must end at a separator, so "C:\game2" is not within "C:\game", while the folder
    // itself is.
    if (path.size() > folder.size() && !IsSeparator(path[folder.size()])) continue;
    if (::CompareStringOrdinal(path.data(), static_cast<int>(folder.size()), folder.data(),
                               static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

}  // namespace bnx
