/*
 * Works out where the VirtualStore keeps a file's copy. A path is first made full, then StorePath
 * swaps its drive for the store folder, and BelowVirtualized decides whether Windows redirects
 * that place at all. CopyOf needs all of it and a file on the disk, PlaceFor leaves out the file,
 * and PlaceOfAny leaves out the folder test as well. The list of virtualized folders may be filled
 * late, on the first question that needs it, which is why CopyOf and PlaceFor are not const.
 */
#include "platform/virtual_store_win32.hpp"

#include "platform/windows_api.hpp"
// After <windows.h>, which they need.
#include <shlobj.h>

namespace bnx {
namespace {

std::wstring Wide(const std::string& text) {
  // MultiByteToWideChar fails on a length of 0, so the empty text is answered here.
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The 8-bit form of a wide path, or none when the code page cannot hold it.
std::optional<std::string> Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  BOOL lossy = FALSE;
  // Best-fit characters are ruled out, so a letter the code page lacks sets `lossy` instead of
  // becoming a look-alike that would name another file. The measuring call already reports it.
  const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
  if (length <= 0 || lossy) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), text.data(),
                        length, nullptr, &lossy);
  return text;
}

// The known folders' ids, spelled out here: the library that defines them clashes with others.
constexpr GUID kProgramFiles = {0x905e63b6, 0xc1bf, 0x494e, {0xb2, 0x9c, 0x65, 0xb7, 0x32, 0xd3, 0xd2, 0x1a}};
constexpr GUID kProgramFilesX86 = {
    0x7c5a40ef, 0xa0fb, 0x4bfc, {0x87, 0x4a, 0xc0, 0xf2, 0xe0, 0xb9, 0xfa, 0x8e}};
constexpr GUID kWindows = {0xf38bf404, 0x1d43, 0x42f2, {0x93, 0x05, 0x67, 0xde, 0x0b, 0x28, 0xfc, 0x23}};

// Empty both when the lookup fails and when the code page cannot hold the path; callers treat the
// two alike.
std::string KnownFolder(const GUID& id) {
  PWSTR path = nullptr;
  std::optional<std::string> folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) folder = Narrow(path);
  ::CoTaskMemFree(path);
  return folder.value_or(std::string());
}

// The path made full ("\" separators, no "." or ".." names), as Windows resolves it; empty when it cannot.
std::string FullPath(const std::string& path) {
  // The measuring call counts the closing null and the second one does not: "C:\Game" gives 8,
  // then 7. A second answer of `size` or more means the path no longer fits the buffer.
  const DWORD size = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::string full(size, '\0');
  const DWORD length = ::GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return full;
}

// `path` is `folder` or lies below it, names compared as Windows compares them.
bool IsBelow(const std::string& path, std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  // The character after the folder's length must be a separator, so "C:\WindowsOld\a" is not taken
  // to lie below "C:\Windows".
  if (folder.empty() || path.size() <= folder.size() || path[folder.size()] != '\\') return false;
  const std::wstring head = Wide(path.substr(0, folder.size()));
  const std::wstring root = Wide(folder);
  return ::CompareStringOrdinal(head.data(), static_cast<int>(head.size()), root.data(),
                                static_cast<int>(root.size()), TRUE) == CSTR_EQUAL;
}

// "C:\Program Files\Game" gives "\Program Files\Game"; none for a path without a drive letter.
std::optional<std::string> WithoutDrive(const std::string& fullPath) {
  // A network path such as "\\server\share" has no colon in second place and so gets no place in
  // the store.
  if (fullPath.size() < 3 || fullPath[1] != ':' || fullPath[2] != '\\') return std::nullopt;
  return fullPath.substr(2);
}

}  // namespace

std::string VirtualStore::PlayersStoreFolder() {
  wchar_t buffer[32768];
  const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, 32768);
  // 0 means the variable is missing or empty; a value too long for the buffer is answered with the
  // size it needs, which is 32768 or more.
  if (length == 0 || length >= 32768) return {};
  const std::optional<std::string> folder = Narrow(std::wstring(buffer, length));
  if (!folder || folder->empty()) return {};
  return *folder + (folder->back() == '\\' ? "" : "\\") + "VirtualStore";
}

VirtualStore VirtualStore::WithStore(std::string store) {
  // The folder list starts empty and the flag marks it as still to be filled by BelowVirtualized.
  VirtualStore virtualStore({}, std::move(store));
  virtualStore.knownFoldersPending_ = true;
  return virtualStore;
}

std::string ProgramFilesFolder() { return KnownFolder(kProgramFiles); }

VirtualStore VirtualStore::OfThisPlayer() { return WithStore(PlayersStoreFolder()); }

bool VirtualStore::BelowVirtualized(const std::string& fullPath) {
  if (knownFoldersPending_) {
    // Cleared before the lookup, so it runs once per object even when a folder cannot be found.
    knownFoldersPending_ = false;
    for (const GUID* id : {&kProgramFiles, &kProgramFilesX86, &kWindows}) {
      std::string folder = KnownFolder(*id);
      if (!folder.empty()) virtualized_.push_back(std::move(folder));
    }
  }
  for (const std::string& folder : virtualized_) {
    if (IsBelow(fullPath, FullPath(folder))) return true;
  }
  return false;
}

std::optional<std::string> VirtualStore::StorePath(const std::string& full) const {
  const std::optional<std::string> rest = WithoutDrive(full);
  if (store_.empty() || !rest) return std::nullopt;
  // Trailing separators go because the rest begins with one: "D:\Store\" and "C:\Windows\a.ini"
  // give "D:\Store\Windows\a.ini".
  std::string copy = store_;
  while (!copy.empty() && copy.back() == '\\') copy.pop_back();
  return copy + *rest;
}

std::optional<std::string> VirtualStore::CopyOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string full = FullPath(path);
  const std::optional<std::string> copy = StorePath(full);
  if (!copy) return std::nullopt;
  // The store is asked first: most paths have no copy, and then the known folders are never needed.
  const DWORD attributes = ::GetFileAttributesA(copy->c_str());
  // A folder at that place is no copy of a file.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::nullopt;
  if (!BelowVirtualized(full)) return std::nullopt;
  return copy;
}

std::optional<std::string> VirtualStore::PlaceOfAny(const std::string& path) const {
  if (path.empty()) return std::nullopt;
  return StorePath(FullPath(path));
}

std::optional<std::string> VirtualStore::PlaceFor(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string full = FullPath(path);
  std::optional<std::string> place = StorePath(full);
  // StorePath comes first, so a path without a drive letter never causes the known folders to be
  // looked up.
  if (!place || !BelowVirtualized(full)) return std::nullopt;
  return place;
}

}  // namespace bnx
