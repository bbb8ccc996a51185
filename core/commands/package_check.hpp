#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/run/session.hpp"

// The package checker for authors: everything that would keep the package from opening, installing or
// uninstalling as its author means it, found without changing anything, by the rules the commands use.
namespace bnx {

struct Finding {
  enum class Severity { kError, kWarning, kNote } severity;
  // The file the finding is about: relative to the program's folder ("Files\Config.dat"), or a file of
  // the game folder by its full path; "\" between folders.
  std::string file;
  std::size_t line = 0;  // 1 and up; 0 where no line fits
  std::string text;
};

// The findings for the package of `session` (whose package paths are set) in the order of the file,
// then the package's files that no line copies. Pictures are tried with the window's own decoder
// (WindowOps::SetPicture). With `gameFolder`, which must be a game folder, also what an install into
// it would meet: missing destination folders, the table's section and a free id, the files it replaces.
std::vector<Finding> CheckPackage(Session& session, const std::optional<std::string>& gameFolder);

// How many of the findings are errors, and warnings.
std::size_t CountOf(const std::vector<Finding>& findings, Finding::Severity severity);

}  // namespace bnx
