#pragma once

#include <map>
#include <string>

#include "core/commands.hpp"
#include "core/errors.hpp"
#include "installer_fixture.hpp"
#include "ledger_text.hpp"

namespace bnx::testing {

inline constexpr const char* kHeader = kLedgerHeader;

// A table with two game fighters and nine backgrounds.
inline constexpr const char* kTable =
    "[game]\r\n"
    "<object>\r\n"
    "1 fighter.dat\r\n"
    "2 fighter2.dat\r\n"
    "<object_end>\r\n"
    "<background>\r\n"
    "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"
    "<background_end>\r\n";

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

// The text of the last message box the window showed, or "(none)".
inline std::string LastMessageOf(const RecordingWindow& window) {
  return window.messages.empty() ? "(none)" : window.messages.back().text;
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

// What a command did: came back to the window, ended the program, or raised a run-time error.
enum class Outcome { kReturned, kEnded, kRaised };

// A game folder (markers, a table) and a package, with the game folder in txtPath.
struct CommandFixture : InstallerFixture {
  CommandFixture() {
    game.MakeFolder("bg");
    game.MakeFolder("sprite");
    game.Write("Data/Data.txt", kTable);
    window.path = game.str();
    SetPackage(FighterTags());
  }

  // Writes Config.dat with the tags, the package files the fighter's script names, and sets lblName.
  void SetPackage(const Tags& tags) {
    Package("Config.dat", ConfigText(tags));
    Package("zed.dat", "zed bytes");
    auto name = tags.find("Name");
    window.name = name == tags.end() ? "" : name->second;
  }

  void WriteConfig(const std::string& bytes) { Package("Config.dat", bytes); }

  std::string Table() const { return game.Read("Data/Data.txt"); }
  std::string Ledger() const { return game.Read("Data/InstalledItems.txt"); }
  bool HasLedger() const { return game.Has("Data/InstalledItems.txt"); }

  // The fixture's session with the files `files` in the place of its own.
  Session SessionWith(FileSystem& files) {
    return Session{window, files, settings, {}, session.filesPath, session.configPath};
  }

  Outcome Install() { return Run(InstallCommand, session); }
  Outcome Uninstall() { return Run(UninstallCommand, session); }

  // A fresh window for the next run of the program, keeping the folder and the item's name.
  void Restart() {
    window.messages.clear();
    window.calls.clear();
    window.ended = false;
  }

  std::string LastMessage() const { return LastMessageOf(window); }

  static Outcome Run(void (*command)(Session&), Session& on) {
    try {
      command(on);
    } catch (const ProgramEnded&) {
      return Outcome::kEnded;
    } catch (const RuntimeError&) {
      return Outcome::kRaised;
    }
    return Outcome::kReturned;
  }
};

}  // namespace bnx::testing
