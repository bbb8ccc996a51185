#include "ui/qt/folder_browse.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <utility>

#include "ui/qt/text_bytes.hpp"

namespace bnx::MFolderBrowse {
namespace {

QString QtFolderDialog(QWidget* owner, const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of `folder` that Qt shows as `name`, as its bytes; `name` encoded when there is none.
std::string EntryShownAs(const std::string& folder, const QString& name) {
  const std::string encoded = qt::PathBytes(name);
  if (Exists(folder + "/" + encoded)) return encoded;
  DIR* listing = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (listing == nullptr) return encoded;
  std::string found = encoded;
  while (const dirent* entry = ::readdir(listing)) {
    if (QFile::decodeName(entry->d_name) == name || qt::FromBytes(entry->d_name) == name) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

// The chosen folder's bytes. Qt decodes every name as UTF-8, so a name with other bytes comes back
// with replacement characters: each such name is found again among its folder's entries.
std::string ChosenFolderBytes(const QString& chosen) {
  const std::string encoded = qt::PathBytes(chosen);
  if (Exists(encoded)) return encoded;
  std::string path;
  const QStringList names = chosen.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (i > 0) path += '/';
    if (names[i].isEmpty()) continue;
    // The folder the name is in: "" for the root, which the listing turns into "/".
    const std::string folder = i == 0 ? std::string(".") : path.substr(0, path.size() - 1);
    path += EntryShownAs(folder, names[i]);
  }
  return path;
}

Picker& Current() {
  static Picker picker;
  return picker;
}

}  // namespace

void SetPicker(Picker picker) { Current() = std::move(picker); }

std::string BrowseFolder(QWidget* owner, const std::string& title) {
  // Every Browse starts afresh at the root, never at the folder already typed.
  const QString start = QStringLiteral("/");
  const QString chosen = Current() ? Current()(owner, qt::FromBytes(title), start)
                                   : QtFolderDialog(owner, qt::FromBytes(title), start);
  return chosen.isEmpty() ? std::string() : ChosenFolderBytes(chosen);
}

}  // namespace bnx::MFolderBrowse
