#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"
#include "core/package/copy_script.hpp"

// The files of the game folder that a copy script may not, or should not, write: the installer's own
// (its journal, whose entries say what the next run deletes and restores, and its lock) and the shared
// ledger and table, which the installers edit line by line.
namespace bnx {

enum class OwnFile { kJournal, kLock, kLedger, kTable };

// A destination of a copy script that names one of them.
struct OwnFileWrite {
  OwnFile file;
  std::string destination;  // below the game folder, as the copy writes it
};

// Which of them `destination` (below the game folder) names in any spelling the game's file system
// takes for the same name: letters in any case, "/" for "\", empty and "." components, trailing dots and
// blanks. With `gameFolder`, also a destination whose place is one of them once links are followed (a
// link, a short name).
std::optional<OwnFile> OwnFileAt(FileSystem& fs, const std::optional<std::string>& gameFolder,
                                 std::string_view destination);

// Every destination of the script line that names one of them: a file line's destination, a folder
// line's folder and the names of the package's files it copies there (`filesPath` is the package folder).
std::vector<OwnFileWrite> OwnFilesWritten(FileSystem& fs, const ScriptLine& line,
                                          const std::string& filesPath,
                                          const std::optional<std::string>& gameFolder);

// The refusal of an install whose copy script writes into the journal or the lock file, or names a
// destination that the journal cannot record (a control character in it); none when no line does.
std::optional<std::string> CheckOwnFiles(FileSystem& fs, std::string_view script,
                                         const std::string& filesPath, const std::string& gameFolder);

// The words for each, as the findings and messages name them.
std::string OwnFileWords(OwnFile file);

}  // namespace bnx
