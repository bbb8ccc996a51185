/*
 * Builds a throwaway installation on disk: the constructor makes the folders and redirects the
 * settings, and the write methods then fill in a package, its picture or the game table as a test
 * needs them. All paths lie below one root folder, so the methods meet only through the files
 * there.
 */
#include "package_fixture.hpp"

#include <QImage>
#include <QSettings>

namespace bnx::testing {

std::string ConfigDat(const Tags& tags) {
  std::string text = "Package description\r\n";
  // Each value stands on lines of its own between its opening and closing tag, in the order of the
  // list. Values are not escaped.
  for (const auto& [tag, value] : tags) text += "<" + tag + ">\r\n" + value + "\r\n</" + tag + ">\r\n";
  return text;
}

PackageFixture::PackageFixture() {
  for (const char* folder : {"program/Files", "game/data", "game/sprite", "game/bg", "config"}) {
    root_.MakeFolder(folder);
  }
  // The installer's settings go below this test's own folder, never to the user's.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Q(Config()));
}

void PackageFixture::WriteConfig(const Tags& tags) const {
  root_.Write("program/Files/Config.dat", ConfigDat(tags));
}

void PackageFixture::WriteFighter(const std::string& name, const std::string& type) const {
  WriteConfig({{"Name", name},
               {"Creator", "Kim Lee"},
               {"Description", "A quick fighter.\r\nSecond line."},
               {"Image", "pic.png"},
               {"Type", type},
               {"Install", "kim.def , data\\kim.def\r\nkim , kim"},
               {"Data", "<id>, kim.def"}});
  WritePicture("pic.png", Qt::red);
  root_.Write("program/Files/kim.def", "[Info]\r\nname = Kim\r\n");
  root_.Write("program/Files/kim/kim.sff", "sprites");
  root_.Write("program/Files/kim/kim.snd", "sounds");
}

void PackageFixture::WritePicture(const std::filesystem::path& relativeToFiles, QColor colour, int width,
                                  int height) const {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  image.save(Q(Files() / relativeToFiles));
}

void PackageFixture::WriteTable() const { root_.Write("game/data/data.txt", kGameTable); }

void PackageFixture::Remember(const std::filesystem::path& folder) const {
  // Opened by scope and names, so it relies on the path set in the constructor. The destructor
  // writes the value out, which lets Remembered read it from the file by its full path.
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, "bnxItemsInstaller", "bnxItemsInstaller");
  settings.setValue("bnxpath/1", Q(folder));
}

QString PackageFixture::Remembered() const {
  QSettings settings(Q(Config() / "bnxItemsInstaller" / "bnxItemsInstaller.ini"), QSettings::IniFormat);
  return settings.value("bnxpath/1").toString();
}

}  // namespace bnx::testing
