#include "platform/file_system_win32.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include "core/errors.hpp"
#include "platform/code_page_win32.hpp"
#include "platform/final_path_win32.hpp"
#include "platform/last_error.hpp"
#include "platform/owned_handle_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

constexpr DWORD kNotVisible = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// The attributes a rewritten file keeps from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The attributes of a path, or INVALID_FILE_ATTRIBUTES when there is nothing under it.
DWORD AttributesOf(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesA(path.c_str());
}

bool Visible(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotVisible) == 0;
}

bool IsDirectory(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool IsHeldOpen(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

bool IsTransient(DWORD error) { return IsHeldOpen(error) || error == ERROR_ACCESS_DENIED; }

// Runs `step` until it succeeds, retrying as `retry` says while it fails with a sharing violation or
// access denied; returns ERROR_SUCCESS or the last error code.
DWORD WithRetry(const Win32FileSystem::Retry& retry, const std::function<bool()>& step,
                bool (*transient)(DWORD) = IsTransient) {
  for (int attempt = 1;; ++attempt) {
    if (step()) return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    if (!transient(error) || attempt >= retry.attempts) return error;
    if (retry.wait) {
      retry.wait(attempt);
    } else {
      ::Sleep(50u << (attempt - 1));
    }
  }
}

// Listed in the wide form, so that a name the code page cannot hold is seen as such: it is left out of
// the listing, as no 8-bit call could reach it, and given to `unheld` with its folder.
std::vector<std::string> List(const std::string& folder, const char* pattern, bool foldersToo,
                              std::vector<std::wstring>& unheld, bool hiddenToo = false) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  const std::wstring wideFolder = FromCodePage(folder);
  const std::wstring search = wideFolder + (IsSeparator(folder.back()) ? L"" : L"\\") + FromCodePage(pattern);
  WIN32_FIND_DATAW found;
  const FindHandle find(::FindFirstFileW(search.c_str(), &found));
  if (!find.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ||
        error == ERROR_INVALID_NAME) {
      return names;  // no such folder, or a file where the folder should be
    }
    FailWith("Cannot list the folder", folder, error);
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & (hiddenToo ? FILE_ATTRIBUTE_DEVICE : kNotVisible | FILE_ATTRIBUTE_DEVICE)) != 0)
      continue;
    if (IsDirectory(attributes) && !foldersToo) continue;
    std::optional<std::string> held = ToCodePage(name);
    if (!held) {
      unheld.push_back(wideFolder + (IsSeparator(folder.back()) ? L"" : L"\\") + name);
      continue;
    }
    names.push_back(std::move(*held));
  } while (::FindNextFileW(find.get(), &found));
  const DWORD error = ::GetLastError();
  if (error != ERROR_NO_MORE_FILES) FailWith("Cannot list the folder", folder, error);
  return names;
}

// A file that exists but is marked read-only may not be replaced; it is refused before anything is
// written, so that it stays as it is. `attributes` are those of `path` (see AttributesOf).
void RefuseReadOnly(const std::string& path, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (IsDirectory(attributes)) FailWith("Cannot write the file", path, ERROR_ACCESS_DENIED);
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    const std::string cause = "it is read-only";
    throw RuntimeError("Cannot write the file '" + DisplayedWin32Path(path) + "': " + cause +
                           ". Clear its read-only attribute (in its Properties), then try again.",
                       cause, false);
  }
}

// Another program has the file open without letting it be replaced (no delete sharing), as an editor
// or a game tool that reads it may: the move that puts the new bytes in place would be refused.
bool HeldAgainstReplacing(const std::string& path) {
  const HANDLE file =
      ::CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  return IsHeldOpen(::GetLastError());
}

[[noreturn]] void FailHeldForWriting(const std::string& path) {
  const std::string cause = "another program holds it open";
  throw RuntimeError("Cannot write the file '" + DisplayedWin32Path(path) + "': " + cause +
                         ". Close that program, or wait until it has finished with the file, then try again.",
                     cause, false);
}

std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  if (separator == 0 || path[separator - 1] == ':') return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

[[noreturn]] void FailHeldOpen(const std::string& path) {
  throw RuntimeError("Cannot read the file '" + path +
                     "': another program holds it open. Close that program, or wait until it has "
                     "finished with the file, then try again.");
}

void WriteAll(HANDLE file, std::string_view bytes, const std::string& path) {
  constexpr std::size_t kChunk = 1u << 30;
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size(), kChunk));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      FailWith("Cannot write the file", path, ::GetLastError());
    }
    bytes.remove_prefix(written);
  }
}

// A name folded as Windows compares names, ignoring case.
std::wstring Folded(const std::string& name) {
  std::wstring wide = FromCodePage(name);
  if (!wide.empty()) ::CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return wide;
}

bool IsVisibleEntry(unsigned long attributes) { return Visible(attributes); }
bool IsVisibleFile(unsigned long attributes) { return Visible(attributes) && !IsDirectory(attributes); }
bool IsHiddenEntry(unsigned long attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotVisible) != 0;
}

}  // namespace

std::string Win32FileSystem::At(const std::string& path) {
  if (StoreLacksFolder(FolderOf(path))) return path;
  return store_->Map(path);
}

bool Win32FileSystem::StoreLacksFolder(const std::string& folder) {
  if (!store_) return true;
  if (!remembering_) return false;
  return KeptAnswer(storeLacks_, folder, [&] {
    const std::optional<std::string> place = store_->PlaceOfAny(folder);
    const DWORD attributes = place ? AttributesOf(*place) : INVALID_FILE_ATTRIBUTES;
    return attributes == INVALID_FILE_ATTRIBUTES || !IsDirectory(attributes);
  });
}

std::optional<std::string> Win32FileSystem::StoreFolder(const std::string& path) {
  if (!store_) return std::nullopt;
  // The store is asked first: it holds no folder for most paths, and then the known folders (which load
  // the shell's libraries) are never needed.
  std::optional<std::string> place = store_->PlaceOfAny(path);
  if (!place) return std::nullopt;
  const DWORD attributes = AttributesOf(*place);
  if (attributes == INVALID_FILE_ATTRIBUTES || !IsDirectory(attributes)) return std::nullopt;
  if (!store_->PlaceFor(path)) return std::nullopt;
  return place;
}

unsigned long Win32FileSystem::SeenAttributes(const std::string& path) {
  const std::string used = At(path);
  const DWORD attributes = AttributesOf(used);
  if (attributes != INVALID_FILE_ATTRIBUTES || used != path || StoreLacksFolder(FolderOf(path)))
    return attributes;
  // A folder that only the store has.
  if (const std::optional<std::string> folder = StoreFolder(path)) return AttributesOf(*folder);
  return INVALID_FILE_ATTRIBUTES;
}

std::string Win32FileSystem::WritePlace(const std::string& path) {
  const std::string used = At(path);
  if (used != path || !store_) return used;
  const std::string folder = FolderOf(path);
  // A folder the store lacks (kept while the folders are remembered) leaves the real place either way.
  if (folder == path || StoreLacksFolder(folder) || AttributesOf(folder) != INVALID_FILE_ATTRIBUTES)
    return path;
  if (StoreFolder(folder)) return store_->PlaceFor(path).value_or(path);
  return path;
}

std::vector<std::string> Win32FileSystem::ListSeen(const std::string& folder, bool (*keep)(unsigned long),
                                                   std::vector<std::wstring>& unheld) {
  const std::optional<std::string> stored = StoreFolder(folder);
  // Nothing of the folder in the store: the real listing is the view, with the attributes it found.
  if (!stored) return List(folder, "*", keep != IsVisibleFile, unheld);
  // Both places' names, each once, then each judged as the game sees it.
  std::vector<std::string> names = List(folder, "*", true, unheld, true);
  for (std::string& name : List(*stored, "*", true, unheld, true)) names.push_back(std::move(name));
  std::set<std::wstring> seen;
  std::vector<std::string> kept;
  for (std::string& name : names) {
    if (!seen.insert(Folded(name)).second) continue;
    if (keep(SeenAttributes(folder + "\\" + name))) kept.push_back(std::move(name));
  }
  return kept;
}

bool Win32FileSystem::Exists(const std::string& path) { return Visible(SeenAttributes(path)); }

bool Win32FileSystem::IsOrdinaryFile(const std::string& path) {
  const DWORD attributes = SeenAttributes(path);
  return Visible(attributes) && !IsDirectory(attributes) && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
}

bool Win32FileSystem::IsFileEvenHidden(const std::string& path) {
  const DWORD attributes = SeenAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !IsDirectory(attributes) &&
         (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
}

std::optional<std::uint64_t> Win32FileSystem::FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path.empty() || !::GetFileAttributesExA(At(path).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  if (IsDirectory(data.dwFileAttributes) || (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
    return std::nullopt;
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool Win32FileSystem::IsFolder(const std::string& path) {
  const DWORD attributes = SeenAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && IsDirectory(attributes);
}

std::vector<std::string> Win32FileSystem::ListEntries(const std::string& folder) {
  return ListSeen(folder, IsVisibleEntry, unheld_);
}

std::vector<std::string> Win32FileSystem::ListFiles(const std::string& folder) {
  // A file that could not be copied would leave the item incomplete: the listing fails instead.
  std::vector<std::wstring> unheld;
  std::vector<std::string> names = ListSeen(folder, IsVisibleFile, unheld);
  if (!unheld.empty()) {
    throw RuntimeError("Cannot list the folder '" + folder + "': the name of the file '" +
                       ToCodePageMarked(unheld.front()) +
                       "' has characters that this Windows' code page cannot hold.");
  }
  return names;
}

void Win32FileSystem::CreateFolder(const std::string& folder) {
  ForgetFolders();
  const std::string path = WritePlace(folder);
  RefuseOutsideConfinement(path);
  if (!::CreateDirectoryA(path.c_str(), nullptr))
    FailWith("Cannot create the folder", path, ::GetLastError());
}

void Win32FileSystem::CopyFile(const std::string& fromPath, const std::string& toPath) {
  displayed_.Forget();
  const std::string from = At(fromPath);
  const std::string to = WritePlace(toPath);
  RefuseOutsideConfinement(to);
  RefuseReadOnly(to, AttributesOf(to));
  const DWORD error = WithRetry(retry_, [&] { return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0; });
  if (error != ERROR_SUCCESS)
    FailWith("Cannot copy the file '" + DisplayedWin32Path(from) + "' to", to, error);
}

std::optional<Digest> Win32FileSystem::CopyToNewFile(const std::string& from, const std::string& to) {
  FileHandle source(::CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  // The basic and standard information only: the handle's whole information also asks the volume for
  // its serial number, which under Wine is a round trip to its mount manager for every file.
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  if (!source.valid() || !::GetFileInformationByHandleEx(source.get(), FileBasicInfo, &basic, sizeof basic) ||
      !::GetFileInformationByHandleEx(source.get(), FileStandardInfo, &standard, sizeof standard) ||
      IsDirectory(basic.FileAttributes) || standard.Directory)
    return std::nullopt;  // the copy of its own says why
  // The copy takes the source's attributes and time of change, as the system's own copy gives them.
  const DWORD kept = basic.FileAttributes & (kKeptAttributes | FILE_ATTRIBUTE_READONLY);
  FileHandle target(::CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  (kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept) | FILE_FLAG_SEQUENTIAL_SCAN,
                                  nullptr));
  if (!target.valid()) return std::nullopt;
  DWORD error = ERROR_SUCCESS;
  DigestBuilder digest;
  // A buffer of the file's size up to a megabyte, one more byte to see its end in one read.
  const std::uint64_t size = static_cast<std::uint64_t>(std::max<LONGLONG>(standard.EndOfFile.QuadPart, 0));
  const DWORD capacity = static_cast<DWORD>(std::min<std::uint64_t>(size + 1, std::uint64_t{1} << 20));
  const std::unique_ptr<char[]> buffer(new char[capacity]);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(source.get(), buffer.get(), capacity, &got, nullptr)) {
      error = ::GetLastError();
      break;
    }
    if (got == 0) break;
    DWORD written = 0;
    if (!::WriteFile(target.get(), buffer.get(), got, &written, nullptr) || written != got) {
      error = written != got && ::GetLastError() == ERROR_SUCCESS ? ERROR_HANDLE_DISK_FULL : ::GetLastError();
      break;
    }
    digest.Add(std::string_view(buffer.get(), got));
  }
  FILETIME changed{};
  changed.dwLowDateTime = static_cast<DWORD>(basic.LastWriteTime.QuadPart & 0xFFFFFFFF);
  changed.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(basic.LastWriteTime.QuadPart) >> 32);
  if (error == ERROR_SUCCESS && !::SetFileTime(target.get(), nullptr, nullptr, &changed))
    error = ::GetLastError();
  if (!target.Close() && error == ERROR_SUCCESS) error = ::GetLastError();
  if (error != ERROR_SUCCESS) {
    // Nothing half written stays: the file was made by this copy.
    ::SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(to.c_str());
    FailWith("Cannot copy the file '" + DisplayedWin32Path(from) + "' to", to, error);
  }
  return digest.Finish();
}

Digest Win32FileSystem::CopyFileWithDigest(const std::string& fromPath, const std::string& toPath) {
  displayed_.Forget();
  const std::string to = WritePlace(toPath);
  // A file that is there already is no new file: the copy of its own replaces it.
  if (!OutsideConfinement(to)) {
    if (std::optional<Digest> digest = CopyToNewFile(At(fromPath), to)) return *digest;
  }
  return FileSystem::CopyFileWithDigest(fromPath, toPath);
}

std::vector<Digest> Win32FileSystem::CopyFilesWithDigests(const std::string& from,
                                                          const std::vector<std::string>& names,
                                                          const std::string& to) {
  displayed_.Forget();
  // Where the VirtualStore holds nothing of either folder, each source is read where it is and each copy
  // made in the real folder; and a new file made in a folder that lies inside what may be written lies
  // inside too. So a new file is only made, and asked about only when it turns out to be there.
  const bool direct = !StoreFolder(from) && !StoreFolder(to) && !OutsideConfinement(to);
  std::vector<Digest> digests;
  digests.reserve(names.size());
  for (const std::string& name : names) {
    const std::string source = from + "\\" + name;
    const std::string target = to + "\\" + name;
    std::optional<Digest> digest;
    if (direct) digest = CopyToNewFile(source, target);
    digests.push_back(digest ? *digest : FileSystem::CopyFileWithDigest(source, target));
  }
  return digests;
}

namespace {

// The file's bytes on the disk, through a handle that may write; an error, or success.
DWORD FlushByPath(const std::string& path) {
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() && ::FlushFileBuffers(file.get()) ? ERROR_SUCCESS : ::GetLastError();
}

// The flush of the file at `path`, or of nothing when nothing there needs one; an error, or success.
DWORD FlushOne(const std::string& path) {
  // Opened at once: the attributes are asked only when that fails (a lookup of a deep path costs Wine
  // as much as the open, for each of thousands of copies).
  const DWORD error = FlushByPath(path);
  if (error == ERROR_SUCCESS) return error;
  const DWORD attributes = AttributesOf(path);
  // NTFS logs every change of a folder's names in order, and a write-through move (as every commit
  // point here is) returns once the log holds it and all before it: folders need no flush of their own.
  if (attributes == INVALID_FILE_ATTRIBUTES || IsDirectory(attributes)) return ERROR_SUCCESS;
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return error;
  // A flush needs a handle that may write: a read-only copy (its source was) loses the mark meanwhile.
  ::SetFileAttributesA(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  const DWORD second = FlushByPath(path);
  ::SetFileAttributesA(path.c_str(), attributes);
  return second;
}

// How many flushes run at once.
constexpr std::size_t kFlushesAtOnce = 8;

}  // namespace

Digest Win32FileSystem::CopyFileDurably(const std::string& from, const std::string& to) {
  CopyFile(from, to);
  // The copy has the source's attributes, which it gives back when it is copied again: a read-only one
  // is flushed with the flag lifted for that moment.
  if (const DWORD error = FlushOne(At(to)); error != ERROR_SUCCESS)
    FailWith("Cannot write the file", to, error);
  const std::optional<Digest> digest = DigestFile(to);
  if (!digest) FailWith("Cannot read the file", to, ERROR_FILE_NOT_FOUND);
  return *digest;
}

void Win32FileSystem::FlushFiles(const std::vector<std::string>& paths) {
  // Each place once, and mapped here: the store's kept answers belong to this thread.
  std::vector<std::string> places;
  places.reserve(paths.size());
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    std::string place = At(path);
    if (seen.insert(place).second) places.push_back(std::move(place));
  }
  // Several at once: each flush waits for the disk to empty its cache, and the system serves the
  // flushes that wait together with one emptying (under Wine each is an fsync), where thousands of
  // copies flushed one after another wait for thousands.
  std::vector<DWORD> errors(places.size(), ERROR_SUCCESS);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t at = next++; at < places.size(); at = next++) errors[at] = FlushOne(places[at]);
  };
  std::vector<std::thread> helpers;
  for (std::size_t more = 1; more < std::min(kFlushesAtOnce, places.size()); ++more) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer at once: the flushes are the same
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  for (std::size_t at = 0; at < places.size(); ++at) {
    if (errors[at] != ERROR_SUCCESS) FailWith("Cannot write the file", places[at], errors[at]);
  }
}

std::optional<Digest> Win32FileSystem::DigestFile(const std::string& digestPath) {
  const std::string path = At(digestPath);
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    const DWORD attributes = AttributesOf(path);
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        (attributes != INVALID_FILE_ATTRIBUTES && IsDirectory(attributes))) {
      return std::nullopt;
    }
    FailWith("Cannot read the file", path, error);
  }
  DigestBuilder digest;
  std::string buffer(std::size_t{1} << 20, '\0');
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      FailWith("Cannot read the file", path, ::GetLastError());
    }
    if (got == 0) break;
    digest.Add(std::string_view(buffer.data(), got));
  }
  return digest.Finish();
}

void Win32FileSystem::DeleteFile(const std::string& deletePath) {
  displayed_.Forget();
  const std::string path = At(deletePath);
  // One handle is checked and deleted: what its final path shows is what goes. It is opened through a
  // link, as Wine's own deletion goes through a link of the Unix side to what it leads to.
  FileHandle file;
  const DWORD opened = WithRetry(retry_, [&] {
    file = FileHandle(::CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.valid();
  });
  if (opened == ERROR_FILE_NOT_FOUND || opened == ERROR_PATH_NOT_FOUND) {
    RefuseOutsideConfinement(path);
    return;
  }
  if (opened != ERROR_SUCCESS) FailWith("Cannot delete the file", path, opened);
  if (confined_) {
    const std::optional<std::wstring> final = FinalPathOfOpened(file.get());
    if (!final || !LiesWithin(*final, confinedTo_)) throw RuntimeError(LinkOutText(path, final));
  }
  // The core deletes only what it made or moved aside itself: a copy of a read-only package file is
  // read-only too, and goes all the same. It keeps its flag when it cannot be deleted.
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic))
    FailWith("Cannot delete the file", path, ::GetLastError());
  const bool readOnly = (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  const auto markAs = [&](DWORD attributes) {
    FILE_BASIC_INFO marked{};  // times of zero stay as they are
    marked.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(file.get(), FileBasicInfo, &marked, sizeof marked) != 0;
  };
  if (readOnly && !markAs(basic.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY}))
    FailWith("Cannot delete the file", path, ::GetLastError());
  FILE_DISPOSITION_INFO disposition{TRUE};
  const DWORD error = WithRetry(retry_, [&] {
    return ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition) !=
           0;
  });
  if (error != ERROR_SUCCESS) {
    if (readOnly) markAs(basic.FileAttributes);
    FailWith("Cannot delete the file", path, error);
  }
  if (!file.Close()) FailWith("Cannot delete the file", path, ::GetLastError());
}

namespace {

// Removes one place of a folder: true when it was removed, false when it holds anything or is not there.
bool RemoveEmptyFolder(const std::string& path) {
  if (::RemoveDirectoryA(path.c_str())) return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_DIR_NOT_EMPTY || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return false;
  }
  FailWith("Cannot remove the folder", path, error);
}

}  // namespace

bool Win32FileSystem::RemoveFolder(const std::string& path) {
  ForgetFolders();
  RefuseOutsideConfinement(path);
  // The game's folder is gone only once it is gone from both places; the store's part goes first, so
  // that a real folder that still holds anything keeps the view as it was.
  bool removed = false;
  if (const std::optional<std::string> stored = StoreFolder(path)) {
    RefuseOutsideConfinement(*stored);
    if (!RemoveEmptyFolder(*stored)) return false;
    removed = true;
  }
  if (RemoveEmptyFolder(path)) return true;
  return removed && AttributesOf(path) == INVALID_FILE_ATTRIBUTES;
}

void Win32FileSystem::MoveFile(const std::string& fromPath, const std::string& toPath) {
  ForgetFolders();
  const std::string from = At(fromPath);
  const std::string to = WritePlace(toPath);
  RefuseOutsideConfinement(from);
  RefuseOutsideConfinement(to);
  const DWORD error = WithRetry(retry_, [&] {
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
  if (error != ERROR_SUCCESS) FailWith("Cannot move the file '" + from + "' to", to, error);
}

void Win32FileSystem::MoveFolder(const std::string& fromPath, const std::string& toPath) {
  ForgetFolders();
  // A folder that only the store has is moved there.
  const std::string from =
      AttributesOf(fromPath) == INVALID_FILE_ATTRIBUTES ? StoreFolder(fromPath).value_or(fromPath) : fromPath;
  const std::string to = WritePlace(toPath);
  RefuseOutsideConfinement(from);
  RefuseOutsideConfinement(to);
  const DWORD error =
      WithRetry(retry_, [&] { return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0; });
  if (error != ERROR_SUCCESS) FailWith("Cannot move the folder '" + from + "' to", to, error);
}

std::string Win32FileSystem::ReadFile(const std::string& readPath) {
  const std::string path = At(readPath);
  FileHandle file;
  // Another program that opened the file without sharing it (the game, an editor, a virus scanner) is
  // waited for as a write waits; access denied is no reason to wait for a read.
  const DWORD error = WithRetry(
      retry_,
      [&] {
        file = FileHandle(::CreateFileA(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.valid();
      },
      IsHeldOpen);
  if (IsHeldOpen(error)) FailHeldOpen(path);
  if (error != ERROR_SUCCESS) FailWith("Cannot read the file", path, error);
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size)) FailWith("Cannot read the file", path, ::GetLastError());
  if (static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<std::size_t>::max() / 2) {
    FailWith("Cannot read the file", path, ERROR_NOT_ENOUGH_MEMORY);
  }
  // One byte more than the file holds, so that the read that finds its end needs no larger copy of the
  // bytes (a copy of a large ledger costs Wine a millisecond).
  std::string bytes(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file may have grown
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr)) {
      FailWith("Cannot read the file", path, ::GetLastError());
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

// New bytes written to a fresh file beside the target, waiting to be moved over it.
class Win32PreparedWrite final : public PreparedWrite {
 public:
  Win32PreparedWrite(std::string path, std::string temp, const Win32FileSystem::Retry& retry)
      : path_(std::move(path)), temp_(std::move(temp)), retry_(retry) {}
  ~Win32PreparedWrite() override {
    if (committed_) return;
    ::SetFileAttributesA(temp_.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(temp_.c_str());
  }
  void Commit() override {
    const DWORD error = WithRetry(retry_, [&] {
      return ::MoveFileExA(temp_.c_str(), path_.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    if ((IsHeldOpen(error) || error == ERROR_ACCESS_DENIED) && HeldAgainstReplacing(path_))
      FailHeldForWriting(path_);
    if (error != ERROR_SUCCESS) FailWith("Cannot write the file", path_, error);
    committed_ = true;
  }

 private:
  std::string path_, temp_;
  const Win32FileSystem::Retry& retry_;  // the settings of the file system that prepared the write
  bool committed_ = false;
};

std::unique_ptr<PreparedWrite> Win32FileSystem::PrepareWrite(const std::string& writePath,
                                                             std::vector<std::string_view> pieces) {
  displayed_.Forget();
  const std::string path = WritePlace(writePath);
  RefuseOutsideConfinement(path);
  const DWORD oldAttributes = AttributesOf(path);
  RefuseReadOnly(path, oldAttributes);

  // The new bytes go into a fresh file beside the target, so that the move stays on one volume and
  // replaces the target in one step. Its name carries this process's id, so that a later run can remove
  // it should this one be killed before the move.
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(path);
  const std::size_t separator = path.find_last_of("\\/");
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  std::string temp;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; created == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
    temp = folder + (IsSeparator(folder.back()) ? "" : "\\") +
           Win32TemporaryName(name, ::GetCurrentProcessId(), counter.fetch_add(1));
    created =
        ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (created == INVALID_HANDLE_VALUE) FailWith("Cannot write the file", path, ::GetLastError());
  FileHandle file(created);
  // Removes the fresh file again unless it is committed.
  auto write = std::make_unique<Win32PreparedWrite>(path, temp, retry_);
  for (const std::string_view piece : pieces) WriteAll(file.get(), piece, path);
  if (!::FlushFileBuffers(file.get())) FailWith("Cannot write the file", path, ::GetLastError());
  if (!file.Close()) FailWith("Cannot write the file", path, ::GetLastError());
  if (oldAttributes != INVALID_FILE_ATTRIBUTES) {
    ::SetFileAttributesA(temp.c_str(), (oldAttributes & kKeptAttributes) == 0
                                           ? FILE_ATTRIBUTE_NORMAL
                                           : oldAttributes & kKeptAttributes);
  }
  return write;
}

void Win32FileSystem::ProbeWrite(const std::string& path) {
  (void)PrepareWrite(path, {});
  if (HeldAgainstReplacing(At(path))) FailHeldForWriting(At(path));
}

void Win32FileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  PrepareWrite(path, {bytes})->Commit();
}

std::vector<std::string> Win32FileSystem::ListHidden(const std::string& folder) {
  if (StoreFolder(folder)) {
    std::vector<std::wstring> unheld;
    return ListSeen(folder, IsHiddenEntry, unheld);
  }
  std::vector<std::string> names;
  if (folder.empty()) return names;
  const std::string search = folder + (IsSeparator(folder.back()) ? "" : "\\") + "*";
  WIN32_FIND_DATAA found;
  HANDLE find = ::FindFirstFileA(search.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != ".." && (found.dwFileAttributes & kNotVisible) != 0) names.push_back(name);
  } while (::FindNextFileA(find, &found));
  ::FindClose(find);
  return names;
}

}  // namespace bnx
