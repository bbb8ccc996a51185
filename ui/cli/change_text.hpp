#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/commands/change_recorder.hpp"

namespace bnx::cli {

// A path of the core as the console shows it: below `gameFolder` relative to it, "\" as `separator`.
std::string ShownPath(const std::string& path, const std::string& gameFolder, char separator);

// One line per change, as the plan and the log tell them: "Folder created: X", "File created: X",
// "File replaced: X", "File restored: X", and for a whole-file write whose lines were looked at, the
// place ("X, after line N:") and each line it gains ("+ ") or loses ("- "). The journal's own files are
// the installer's bookkeeping, not the player's: with `JournalFiles::kSummed` they are told in one last line,
// "Journal: ...", with `JournalFiles::kListed` line by line like the rest (for what a failure left behind).
// `writers` names, by a replaced file's path, the installed item whose file it replaces. `spell`, when
// given, gives a path as it is spelt on the disk (FileSystem::DisplayPath), so that the lines name the
// files as the player finds them, in the platform's separators.
enum class JournalFiles { kSummed, kListed };
using Speller = std::function<std::string(const std::string& path)>;
std::vector<std::string> DescribeChanges(const std::vector<FileChange>& changes,
                                         const std::string& gameFolder, char separator,
                                         JournalFiles journal = JournalFiles::kSummed,
                                         const std::map<std::string, std::string>& writers = {},
                                         const Speller& spell = {});

}  // namespace bnx::cli
