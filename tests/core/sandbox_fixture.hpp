#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command_fixture.hpp"

namespace bnx::testing {

// A game folder with the installers that run on it, all below one temporary folder: the game in
// parent/game, each package in parent/<package>/Files. A snapshot of the whole temporary folder shows
// whatever a command writes outside the game folder.
struct Sandbox {
  TempFolder root;

  Sandbox() {
    for (const char* marker : {"bg", "sprite", "Data"}) root.MakeFolder(std::string("parent/game/") + marker);
    root.Write("parent/game/Data/Data.txt", kTable);
  }

  std::filesystem::path Game() const { return root.path() / "parent" / "game"; }
  std::string GamePath() const { return Game().string(); }
  std::string Table() const { return root.Read("parent/game/Data/Data.txt"); }
  std::string Ledger() const { return root.Read("parent/game/Data/InstalledItems.txt"); }
  std::map<std::string, std::string> Snapshot() const { return SnapshotTree(root.path()); }
};

// One installer of one package, started on the sandbox's game folder with a window of its own.
struct InstallerRun {
  InstallerRun(const Sandbox& sandbox, const std::string& package, const Tags& tags)
      : root(sandbox.root), files(package + "/Files") {
    root.Write("parent/" + files + "/Config.dat", ConfigText(tags));
    window.path = sandbox.GamePath();
    window.name = tags.count("Name") ? tags.at("Name") : "";
  }

  void PackageFile(const std::string& relative, const std::string& bytes) const {
    root.Write("parent/" + files + "/" + relative, bytes);
  }
  Outcome Install() { return CommandFixture::Run(InstallCommand, session); }
  Outcome Uninstall() { return CommandFixture::Run(UninstallCommand, session); }
  std::string LastMessage() const { return LastMessageOf(window); }

  const TempFolder& root;
  const std::string files;  // below parent/
  NativeFileSystem fs;
  RecordingWindow window;
  MemorySettings settings;
  Session session{window,
                  fs,
                  settings,
                  {},
                  (root.path() / "parent" / files).string(),
                  (root.path() / "parent" / files / "Config.dat").string()};
};

// The paths whose presence or bytes differ between two snapshots.
inline std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : after) {
    auto it = before.find(path);
    if (it == before.end() || it->second != bytes) changed.push_back(path);
  }
  for (const auto& [path, bytes] : before) {
    if (!after.count(path)) changed.push_back(path);
  }
  return changed;
}

}  // namespace bnx::testing
