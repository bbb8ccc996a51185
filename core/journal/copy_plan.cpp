/*
 * Turns the script's text into steps in one pass, asking the file system what is there but
 * changing nothing. The paths in from and to serve the copying, while destination and Destinations
 * give the same places relative to the game folder.
 */
#include "core/journal/copy_plan.hpp"

#include <set>

#include "core/errors.hpp"
#include "core/journal/entry_paths.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {

std::vector<std::string> ScriptStep::Destinations() const {
  if (kind == LineKind::kFile) return {destination};
  std::vector<std::string> destinations;
  destinations.reserve(names.size());
  // An empty destination is the game folder itself, so a.txt stays a.txt without a leading
  // backslash; with destination Maps it becomes Maps\a.txt.
  for (const std::string& name : names)
    destinations.push_back(destination.empty() ? name : destination + "\\" + name);
  return destinations;
}

std::variant<std::vector<ScriptStep>, ScriptLine> PlanScript(Session& session, std::string_view code,
                                                             const std::string& gameFolder) {
  std::vector<ScriptStep> steps;
  std::set<std::string> madeFolders;
  for (const std::string& text : SplitAt(code, kCrLf)) {
    if (text.empty()) continue;
    const std::optional<ScriptLine> line = ParseLine(text);
    if (!line) continue;  // CheckScript has refused such a script before
    ScriptStep step{*line,
                    KindIn(session.fs, session.filesPath, line->source),
                    session.filesPath + "\\" + line->source,
                    gameFolder + "\\" + line->destination,
                    // As the journal records it; the checks before have refused what it cannot.
                    JournalPathOf(line->destination).value_or(line->destination),
                    false,
                    {}};
    if (step.kind == LineKind::kFolder) {
      // Of two lines that copy into the same missing folder, only the first gets makesFolder: the
      // insert fails for the second, though the folder is still not on disk.
      step.makesFolder = !session.fs.Exists(step.to) && madeFolders.insert(step.to).second;
      try {
        step.names = session.fs.ListFiles(step.from);
      } catch (const RuntimeError&) {
        // The steps gathered so far are dropped, so the caller never gets half a plan.
        return *line;
      }
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace bnx
