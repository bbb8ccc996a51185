#pragma once

#include <QColor>
#include <QString>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ledger_text.hpp"
#include "temp_folder.hpp"

namespace bnx::testing {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Config.dat with each tag and its value on lines of their own, CR LF throughout.
std::string ConfigDat(const Tags& tags);

// The game's table that PackageFixture::WriteTable writes: two fighters and one background.
inline constexpr const char* kGameTable =
    "<object>\r\n1, fighters/one.def\r\n2, fighters/two.def\r\n<object_end>\r\n"
    "<background>\r\n1, bg/sky.def\r\n<background_end>\r\n";

// A temporary folder holding a program folder (`program/`, with the package in `program/Files/`),
// a game folder (`game/` with data, sprite and bg) and the user's configuration folder (`config/`),
// which QSettings is pointed at for the test.
class PackageFixture {
 public:
  PackageFixture();

  std::filesystem::path Program() const { return root_.path() / "program"; }
  std::filesystem::path Files() const { return Program() / "Files"; }
  std::filesystem::path Game() const { return root_.path() / "game"; }
  std::filesystem::path Config() const { return root_.path() / "config"; }
  const TempFolder& Root() const { return root_; }

  void WriteConfig(const Tags& tags) const;
  // A fighter named `name` with a picture, one file line and one folder line, and a one-line entry.
  void WriteFighter(const std::string& name, const std::string& type = "0") const;
  void WritePicture(const std::filesystem::path& relativeToFiles, QColor colour, int width = 40,
                    int height = 20) const;
  // The game's table kGameTable.
  void WriteTable() const;
  // The remembered game folder, written where the installer's settings live.
  void Remember(const std::filesystem::path& folder) const;
  // The remembered game folder as the installer's settings file holds it now ("" when absent).
  QString Remembered() const;

  static QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

 private:
  TempFolder root_;
};

}  // namespace bnx::testing
