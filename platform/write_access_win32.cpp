#include "core/errors.hpp"
#include "platform/code_page_win32.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/final_path_win32.hpp"
#include "platform/owned_handle_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

// Opens `path` for `access` without changing it: no truncation, nothing created. The error of the open,
// or ERROR_SUCCESS.
DWORD TryOpen(const std::string& path, DWORD access) {
  const FileHandle opened(::CreateFileA(path.c_str(), access,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return opened.valid() ? ERROR_SUCCESS : ::GetLastError();
}

std::string ParentOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  if (separator == 0 || path[separator - 1] == ':') return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

}  // namespace

void Win32FileSystem::ConfineWritesTo(const std::vector<std::string>& folders) {
  ForgetFolders();
  confinedTo_.clear();
  for (const std::string& folder : folders) {
    if (std::optional<std::wstring> final = FinalPathOf(folder)) confinedTo_.push_back(std::move(*final));
  }
  confined_ = true;
}

void Win32FileSystem::ConfineWritesToGameFolder(const std::string& gameFolder) {
  std::vector<std::string> folders{gameFolder};
  const std::string table = "\\Data\\Data.txt";
  if (auto stored = VirtualStorePlaceFor(gameFolder + table)) {
    folders.push_back(stored->substr(0, stored->size() - table.size()));
  }
  ConfineWritesTo(folders);
}

std::optional<std::string> Win32FileSystem::OutsideConfinement(const std::string& path, bool absent) {
  if (!confined_) return std::nullopt;
  if (remembering_) {
    if (const std::optional<std::wstring> final = finals_.Of(path, absent);
        final && LiesWithin(*final, confinedTo_))
      return std::nullopt;
  }
  // Told with every folder on the way followed afresh.
  const std::optional<std::wstring> final = FinalPathOf(path);
  if (final && LiesWithin(*final, confinedTo_)) return std::nullopt;
  return LinkOutText(path, final);
}

std::string LinkOutText(const std::string& path, const std::optional<std::wstring>& final) {
  const std::string leadsTo = final ? ToCodePageMarked(*final) : std::string("nowhere");
  return "A link in the game folder leads this path out of it:\r\n" + path + "\r\nleads to\r\n" + leadsTo +
         "\r\nNothing was changed. Remove the link (a junction, symbolic link or mount point) from the game "
         "folder, then try again.";
}

void Win32FileSystem::RefuseOutsideConfinement(const std::string& path) {
  if (std::optional<std::string> refusal = OutsideConfinement(path)) throw RuntimeError(*refusal);
}

WriteAccess Win32FileSystem::CheckWriteAccess(const std::string& corePath) {
  const std::string path = WritePlace(corePath);
  // Not there yet: made in the nearest folder that is there, looked up once for the new files of a
  // folder while the folders are remembered.
  const auto nearest = [](std::string folder) -> std::optional<std::string> {
    while (::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
      const std::string parent = ParentOf(folder);
      if (parent == folder) return std::nullopt;
      folder = parent;
    }
    return folder;
  };
  const std::string parent = ParentOf(path);
  // While the folders are remembered, a new file of a folder that is not there is not there either, and
  // is not looked up: under Wine each missing name of a deep path costs a listing of a folder on its way.
  const std::optional<std::string>* known =
      remembering_ ? &KeptAnswer(nearestFolder_, parent, [&] { return nearest(parent); }) : nullptr;
  const bool absent = known != nullptr && *known != parent;
  if (std::optional<std::string> refusal = OutsideConfinement(path, absent)) {
    return {WriteAccess::Kind::kRefused, *refusal};
  }
  const DWORD attributes = absent ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A folder that is there is written only by creating entries in it; a read-only file is refused
    // to an administrator too, and reported as such by the write itself.
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!folder && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return {};
    const DWORD error = TryOpen(path, folder ? FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY : GENERIC_WRITE);
    return error == ERROR_ACCESS_DENIED ? WriteAccess{WriteAccess::Kind::kNeedsRights, {}} : WriteAccess{};
  }
  const std::optional<std::string> there = known != nullptr ? *known : nearest(parent);
  if (!there) return {};
  const std::string& folder = *there;
  const auto denied = [&] {
    return TryOpen(folder, FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY) == ERROR_ACCESS_DENIED;
  };
  // Asked once for the thousands of new files of one folder while the folders are remembered.
  const bool needsRights = remembering_ ? KeptAnswer(needsRightsIn_, folder, denied) : denied();
  return needsRights ? WriteAccess{WriteAccess::Kind::kNeedsRights, {}} : WriteAccess{};
}

void Win32FileSystem::ForgetFolders() {
  displayed_.Forget();
  finals_.Forget();
  followed_.clear();
  needsRightsIn_.clear();
  nearestFolder_.clear();
  storeLacks_.clear();
}

void Win32FileSystem::RememberFolders(bool on) {
  remembering_ = on;
  ForgetFolders();
}

}  // namespace bnx
