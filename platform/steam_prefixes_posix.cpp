#include <set>

#include "platform/folder_listing.hpp"
#include "platform/launcher_prefixes.hpp"
#include "platform/vdf_paths.hpp"

namespace bnx {

void AddSteamPrefixes(const LauncherHome& home, WinePrefixList& prefixes) {
  // ~/.steam/steam is mostly a link to the data folder's Steam: each library is walked once.
  std::set<FolderIdentity> walked;
  for (const std::string& steam : {home.home + "/.steam/steam", home.dataHome + "/Steam",
                                   home.home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
    std::vector<std::string> libraries;
    for (const char* list : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"}) {
      const std::optional<std::string> text = ReadWholeFile(steam + list);
      if (!text) continue;
      if (auto paths = VdfPathValues(*text)) libraries.insert(libraries.end(), paths->begin(), paths->end());
    }
    // The Steam folder is a library of its own, after those the list names: they spell it as Steam does.
    libraries.push_back(steam);
    for (const std::string& library : libraries) {
      const auto identity = FolderIdentityOf(library);
      if (!library.starts_with('/') || !identity || !walked.insert(*identity).second) continue;
      prefixes.AddEachIn(library + "/steamapps/compatdata", "pfx");
    }
  }
}

}  // namespace bnx
