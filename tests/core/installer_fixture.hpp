#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/commands.hpp"
#include "core/run/handler_outcome.hpp"
#include "core/run/session.hpp"
#include "core/window/window_events.hpp"
#include "crlf.hpp"
#include "game_folder_builder.hpp"
#include "ledger_text.hpp"
#include "memory_settings.hpp"
#include "native_file_system.hpp"
#include "recording_window.hpp"
#include "temp_folder.hpp"

namespace bnx::testing {

inline constexpr const char* kHeader = kLedgerHeader;

// A table with two game fighters and nine backgrounds.
inline const std::string kTable =
    Crlf({"[game]", "<object>", "1 fighter.dat", "2 fighter2.dat", "<object_end>", "<background>", "1", "2",
          "3", "4", "5", "6", "7", "8", "9", "<background_end>"});

// The tags of Config.dat, each written on lines of its own.
using Tags = std::map<std::string, std::string>;

// The tags with one of them set to another value.
inline Tags With(Tags tags, const std::string& tag, const std::string& value) {
  tags[tag] = value;
  return tags;
}

// Config.dat with the tags, each written on lines of its own.
inline std::string ConfigText(const Tags& tags) {
  std::string config;
  for (const auto& [tag, value] : tags) config += "<" + tag + ">\r\n" + value + "\r\n</" + tag + ">\r\n";
  return config;
}

inline Tags FighterTags() {
  return {{"Name", "Zed"},
          {"Creator", "Someone"},
          {"Description", "A fighter."},
          {"Image", "pic.bmp"},
          {"Type", "0"},
          {"Install", "zed.dat , sprite\\zed.dat"},
          {"Data", "<id> zed\r\n  sprite\\zed.dat"}};
}

// The text of the last message box the window showed, or "(none)".
inline std::string LastMessageOf(const RecordingWindow& window) {
  return window.messages.empty() ? "(none)" : window.messages.back().text;
}

// How a command ended: it came back to the window, ended the program, or failed with an error the
// player is told of.
using Outcome = HandlerOutcome::Kind;

// Runs a command as the window's event dispatch runs it.
inline HandlerOutcome RunCommand(void (*command)(Session&), Session& session) {
  return RunHandler([&] { command(session); });
}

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

// One installer on real temporary folders: a recording window whose folder text change runs the
// installed check as the real window's does, the platform's file system and settings in memory. Below
// one temporary folder lie the installer's folder `package` with the package folder Files in it, and the
// game folder `game` (made only by the constructors that say so). An installer made beside another
// shares its temporary folder and game folder, with a package, a window and settings of its own: the
// installers of several items that a player runs on one game.
class InstallerFixture {
 public:
  // Nothing below the temporary folder yet; the package folder will be Installer\Files.
  InstallerFixture() : InstallerFixture(std::make_shared<TempFolder>(), "Installer") {}
  // Ready to install the package of the tags: the game folder made with kTable and shown in txtPath.
  explicit InstallerFixture(const Tags& tags) : InstallerFixture() {
    testing::MakeGameFolder(game.path(), kTable);
    window.path = game.str();
    SetPackage(tags);
  }
  // Ready to install the package of the tags, found in `package`\Files, into the game folder of `beside`.
  InstallerFixture(const InstallerFixture& beside, const std::string& package, const Tags& tags)
      : InstallerFixture(beside.owner_, package) {
    window.path = game.str();
    SetPackage(tags);
  }
  InstallerFixture(const InstallerFixture&) = delete;
  InstallerFixture& operator=(const InstallerFixture&) = delete;

 private:
  InstallerFixture(std::shared_ptr<const TempFolder> owner, const std::string& package)
      : owner_(std::move(owner)),
        temp(*owner_),
        game(temp.path() / "game"),
        files(temp.path() / package / "Files") {
    window.onPathChanged = [this] { OnPathChanged(session); };
  }
  std::shared_ptr<const TempFolder> owner_;

 public:
  const TempFolder& temp;
  const Folder game;
  const Folder files;  // the package folder
  NativeFileSystem fs;
  RecordingWindow window;
  MemorySettings settings;
  Session session{window, fs, settings, {}, files.str(), files.str() + "\\Config.dat"};

  // A path below the temporary folder as the installer writes it, joined with "\".
  std::string At(std::string_view relative = {}) const {
    std::string path = temp.str();
    if (!relative.empty()) path.append("\\").append(relative);
    return path;
  }
  // Makes a folder below the temporary folder a game folder, without a table.
  void MakeGameFolder(const std::string& relative) const { testing::MakeGameFolder(temp.path() / relative); }
  std::string Remembered() { return settings.Get("bnxItemsInstaller", "bnxpath", "1", "(none)"); }

  // Writes a file of the package folder.
  void Package(const std::string& relative, const std::string& bytes) const { files.Write(relative, bytes); }
  // Writes Config.dat with the tags, the package file the fighter's script names, and sets lblName.
  void SetPackage(const Tags& tags) {
    Package("Config.dat", ConfigText(tags));
    Package("zed.dat", "zed bytes");
    auto name = tags.find("Name");
    window.name = name == tags.end() ? "" : name->second;
  }
  void WriteConfig(const std::string& bytes) const { Package("Config.dat", bytes); }

  std::string Table() const { return game.Read("Data/Data.txt"); }
  std::string Ledger() const { return game.Read("Data/InstalledItems.txt"); }
  bool HasLedger() const { return game.Has("Data/InstalledItems.txt"); }
  // Every file and folder below the temporary folder, which shows whatever a command writes outside the
  // game folder.
  std::map<std::string, std::string> Snapshot() const { return SnapshotTree(temp.path()); }

  // The fixture's session with the files `other` in the place of its own.
  Session SessionWith(FileSystem& other) {
    return Session{window, other, settings, {}, session.filesPath, session.configPath};
  }

  Outcome Install() { return RunCommand(InstallCommand, session).kind; }
  Outcome Uninstall() { return RunCommand(UninstallCommand, session).kind; }

  // A fresh window for the next run of the program, keeping the folder and the item's name.
  void Restart() {
    window.messages.clear();
    window.calls.clear();
    window.ended = false;
  }

  std::string LastMessage() const { return LastMessageOf(window); }
};

}  // namespace bnx::testing
