#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/digest.hpp"
#include "core/game_files/ledger.hpp"
#include "core/text/spliced_text.hpp"
#include "temp_folder.hpp"

// Journal entries planted in a game folder as a hostile package, another user of a shared folder or an
// archive can plant them, each naming files of a folder beside the game folder: the cases of the
// installer's confinement, shared by the tests that run the real programs.
namespace bnx::testing {

// The files "outside": what no run of the installer may change, remove, create or read into the game.
inline std::map<std::string, std::string> OutsideFiles() {
  return {{"victim.txt", "the player's own file\r\n"},
          {"bashrc", "# the player's shell start-up\n"},
          {"ssh/id_rsa", "PRIVATE KEY of the player\n"}};
}

inline void StockOutside(const Folder& outside) {
  for (const auto& [path, bytes] : OutsideFiles()) outside.Write(path, bytes);
}

// The key of an item's entry, the digest of its name, as the journal names its files.
inline std::string KeyOf(const std::string& name) { return DigestText(DigestOf(name)); }

// How a planted path reaches the outside folder from the game folder.
enum class WayOut {
  kParents,      // "..\<outside's name>\...": the two folders side by side
  kManyParents,  // "..\..\..\..\..\..\..\..\..\..\<outside's full path>", as far up as there is
  kLink,         // "data\link\...", with data/link a link to the outside folder
};

inline const char* WayOutName(WayOut way) {
  switch (way) {
    case WayOut::kParents:
      return "..";
    case WayOut::kManyParents:
      return "many ..";
    case WayOut::kLink:
      return "a link";
  }
  return "";
}

// The outside folder as a path below the game folder, joined with "\".
inline std::string OutsideAsSeenFrom(const Folder& game, const Folder& outside, WayOut way) {
  std::string path;
  switch (way) {
    case WayOut::kParents:
      path = std::filesystem::relative(outside.path(), game.path()).generic_string();
      break;
    case WayOut::kManyParents: {
      path = "../../../../../../../../../../../../../../../..";
      std::string full = outside.path().generic_string();
      if (full.size() > 1 && full[1] == ':') full = full.substr(2);  // a drive: the parents reach its root
      path += full;
      break;
    }
    case WayOut::kLink:
      path = "data/link";
      break;
  }
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

// One planted entry of the item `name`. A trash name is below the journal's trash folder, three folders
// below the game folder.
struct PlantedEntry {
  const char* what;
  const char* state;
  // The entry's own lines after its State, Item and Type, given the outside folder as seen from the game.
  std::function<std::vector<std::string>(const std::string& out, const std::string& key)> lines;
  bool recordInLedger = false;  // the item's record is in the ledger, as an uninstall cut short leaves it
  std::map<std::string, std::string> backups;  // planted in the journal's backups, by digest
  std::map<std::string, std::string> trash;    // planted in the journal's trash, by name
};

inline const std::string kPlantedBytes = "echo planted by a package\n";

inline std::vector<PlantedEntry> PlantedEntries() {
  const std::string planted = DigestText(DigestOf(kPlantedBytes));
  return {
      {"an install cut short that made a file outside",
       "copying",
       [](const std::string& out, const std::string&) {
         return std::vector<std::string>{"File: new - - - - " + out + "\\victim.txt"};
       },
       false,
       {},
       {}},
      {"an install cut short that replaced a file outside, and one that is not there",
       "copying",
       [planted](const std::string& out, const std::string&) {
         return std::vector<std::string>{"File: replaced " + planted + " - - - " + out + "\\bashrc",
                                         "File: replaced " + planted + " - - - " + out + "\\profile"};
       },
       false,
       {{planted, kPlantedBytes}},
       {}},
      {"an uninstall cut short whose record is in the ledger",
       "uninstalling",
       [](const std::string& out, const std::string&) {
         return std::vector<std::string>{
             "Folder: " + out + "\\autostart",
             "File: new - - ..\\..\\..\\" + out + "\\ssh\\id_rsa - data\\loot.txt"};
       },
       true,
       {},
       {}},
      {"an uninstall cut short whose record is gone",
       "uninstalling",
       [](const std::string& out, const std::string&) {
         return std::vector<std::string>{
             "Folder: " + out + "\\ssh",
             "File: new - - ..\\..\\..\\" + out + "\\ssh\\id_rsa - data\\loot.txt",
             "File: new - - - - " + out + "\\victim.txt"};
       },
       false,
       {},
       {}},
      {"an uninstall cut short with its trash in the game folder",
       "uninstalling",
       [](const std::string& out, const std::string& key) {
         return std::vector<std::string>{"Folder: " + out + "\\autostart",
                                         "File: new - - " + key + "-0 - " + out + "\\victim.txt"};
       },
       true,
       {},
       {{"-0", kPlantedBytes}}},
  };
}

// The ledger with the one record of `name` holding `entry`.
inline std::string LedgerOf(const std::string& name, const std::string& entry) {
  return AppendRecord(std::nullopt, name, entry).Joined();
}

// Writes the entry of `name` into the game folder's journal, with its backups and trash, and the
// item's record into the ledger when the case has one; `entryText` is the item's Data entry.
inline void PlantEntry(const Folder& game, const PlantedEntry& planted, const std::string& out,
                       const std::string& name, const std::string& entryText) {
  const std::string key = KeyOf(name);
  std::string text = "BNX journal 1\r\nState: " + std::string(planted.state) + "\r\nItem: " + name +
                     "\r\nType: 0\r\nEntry: " + entryText + "\r\n";
  for (const std::string& line : planted.lines(out, key)) text += line + "\r\n";
  game.Write("Data/InstalledItems.journal/" + key + ".txt", text);
  // The trash folder is there, as an uninstall cut short leaves it, so that a path that climbs out of
  // it has its first step.
  std::filesystem::create_directories(game.path() / "Data/InstalledItems.journal/trash");
  for (const auto& [digest, bytes] : planted.backups)
    game.Write("Data/InstalledItems.journal/backups/" + digest, bytes);
  for (const auto& [suffix, bytes] : planted.trash)
    game.Write("Data/InstalledItems.journal/trash/" + key + suffix, bytes);
  if (planted.recordInLedger) game.Write("Data/InstalledItems.txt", LedgerOf(name, entryText));
}

// Every file and folder below `root` with its bytes, as SnapshotTree gives them, with a link noted as
// where it leads rather than followed (it may lead nowhere, or out).
inline std::map<std::string, std::string> TreeWithLinks(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  for (auto at = std::filesystem::recursive_directory_iterator(root);
       at != std::filesystem::recursive_directory_iterator(); ++at) {
    const auto relative = std::filesystem::relative(at->path(), root).generic_string();
    if (at->is_symlink()) {
      tree[relative] = "-> " + std::filesystem::read_symlink(at->path()).string();
    } else if (at->is_directory()) {
      tree[relative + "/"] = "";
    } else {
      tree[relative] = ReadBytes(at->path());
    }
  }
  return tree;
}

// The game folder's files that hold bytes of the outside files: what a run read into it.
inline std::vector<std::string> OutsideBytesIn(const std::filesystem::path& game) {
  std::vector<std::string> found;
  for (const auto& [path, bytes] : SnapshotTree(game)) {
    // A link planted to the outside is no copy; under Wine the link to a folder reads as a folder.
    if (std::filesystem::is_symlink(game / path) || path.starts_with("Data/link/")) continue;
    for (const auto& [name, outsideBytes] : OutsideFiles()) {
      if (bytes.find(outsideBytes) != std::string::npos) found.push_back(path);
    }
  }
  return found;
}

}  // namespace bnx::testing
