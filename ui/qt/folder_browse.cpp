#include "ui/qt/folder_browse.hpp"

#include <QFileDialog>
#include <utility>

#include "ui/qt/text_bytes.hpp"

namespace bnx::MFolderBrowse {
namespace {

QString QtFolderDialog(QWidget* owner, const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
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
  return chosen.isEmpty() ? std::string() : qt::PathBytes(chosen);
}

}  // namespace bnx::MFolderBrowse
