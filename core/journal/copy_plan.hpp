#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/package/copy_script.hpp"
#include "core/run/session.hpp"

// The copy script worked out before anything is written: every folder to make and every file to copy,
// so that the journal can record them, and back up the files they replace, before the first change.
namespace bnx {

struct ScriptStep {
  ScriptLine line;  // as the script writes it, for the copy error report
  LineKind kind;
  std::string from, to;            // full paths: the source below the package, the destination below the game
  std::string destination;         // the destination below the game folder
  bool makesFolder = false;        // a folder line whose destination is not there yet
  std::vector<std::string> names;  // a folder line's files, as the listing gives them

  // The destinations below the game folder that the step writes, in order.
  std::vector<std::string> Destinations() const;
};

// The steps of a script that CheckScript accepted, in its order, empty lines left out. A folder line's
// source is listed now; a listing that fails gives that line instead of the steps.
std::variant<std::vector<ScriptStep>, ScriptLine> PlanScript(Session& session, std::string_view code,
                                                             const std::string& gameFolder);

}  // namespace bnx
