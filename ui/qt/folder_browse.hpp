#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

// The folder picker behind the Browse button.
namespace bnx::MFolderBrowse {

// Shows a picker of real folders only, modal to `owner`, that starts at the top of the file system;
// returns the chosen folder's full path as the file system's bytes, or the empty text when cancelled.
std::string BrowseFolder(QWidget* owner, const std::string& title);

// The dialog itself: given owner, title and starting folder, the chosen folder or the empty text. Tests
// replace it to answer for the player; an empty picker restores Qt's folder dialog.
using Picker = std::function<QString(QWidget* owner, const QString& title, const QString& start)>;
void SetPicker(Picker picker);

}  // namespace bnx::MFolderBrowse
