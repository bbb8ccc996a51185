#pragma once

#include <optional>
#include <string>
#include <string_view>

// The paths and names a journal entry holds. An entry is read from the game folder, where a package's
// copy script, another user of the folder or an archive may have put it: what it names is trusted only
// in the form the journal itself writes.
namespace bnx {

// A path below the game folder as the journal records it: components joined with "\" (or "/"), none
// empty (so no leading, trailing or doubled separator), none made only of dots and blanks (".", "..",
// and what Windows reads as them), none holding ":" (a drive or a stream) or a control character.
bool IsJournalPath(std::string_view path);

// A copy script's destination as the journal records it: the components between "\" and "/" joined with
// "\", the empty ones and "." left out (the same place on every file system). Empty for the game folder
// itself; none when IsJournalPath would refuse the result.
std::optional<std::string> JournalPathOf(std::string_view destination);

// A name in the trash as an uninstall of the item whose key (the digest of its name) is `key` makes
// them: "<key>-<n>" for a file, "<key>-d<n>" for a folder moved whole, and "<key>-d<n>\<path>" for a
// file that went with such a folder.
bool IsTrashFileName(std::string_view trash, std::string_view key);
bool IsTrashFolderName(std::string_view trash, std::string_view key);

}  // namespace bnx
