#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/errors.hpp"
#include "core/run/session.hpp"

// The copy script of a package: the body of the Install tag, one line per copy, each line a source
// below the package folder, " , ", and a destination below the game folder.
namespace bnx {

inline constexpr std::string_view kScriptSeparator = " , ";

// The integer part (toward negative infinity) of the smaller number.
long long Min(double number1, double number2);

enum class LineKind { kFile, kFolder };

// Decided by the source's name (the text after its last backslash): a file when the character at
// position L - Min(3, L - 1) of the name, counted from 1, is a dot, so a name with a three-letter
// extension, or of one to three characters starting with a dot. Anything else is a folder.
LineKind KindOf(std::string_view source);
// The kind of a line as the package decides it: a source that is there as a folder is a folder line, one
// that is there as a file a file line, whatever its name; KindOf decides only for a source that is not
// there. `filesPath` is the package folder.
LineKind KindIn(FileSystem& fs, const std::string& filesPath, std::string_view source);

struct ScriptLine {
  std::string source;
  std::string destination;
};

// The first two pieces of a line split at every " , ", nothing trimmed; further pieces are ignored.
// None when the line has no separator or either piece is empty.
std::optional<ScriptLine> ParseLine(std::string_view line);

// A relative path stays below the folder it is joined to: no component is ".." (Windows drops trailing
// dots and blanks from names, so ".. " and "..." count too) and none holds ":" (a drive or an alternate
// data stream). "\" and "/" both separate components; leading separators are harmless.
bool StaysInside(std::string_view relativePath);

// What keeps a script from being carried out, found without writing anything.
struct ScriptFault {
  enum class Kind { kIncomplete, kOutside, kMissingSource } kind;
  std::string line;  // the script line as written
  ScriptLine parts;  // for kMissingSource
};

// The first fault of the script, checked in this order over all its non-empty lines: every line has a
// source and a destination, every path stays inside its folder, every source is there in the package
// folder `filesPath`: a file line's an ordinary file (the kind as KindIn decides it), a folder line's a
// folder, so that a missing source never makes an empty folder in the game.
std::optional<ScriptFault> CheckScript(FileSystem& fs, std::string_view code, const std::string& filesPath);

inline constexpr std::string_view kPathNotFound = "Path not found";

// "Error: " and the reason, then the line's source and destination as the script writes them.
std::string CopyErrorText(std::string_view source, std::string_view destination,
                          std::string_view reason = kPathNotFound);
// The reason a copy error report gives for a failure of the file layer: "Path not found" when a path was
// not there, else the system's own words for the cause (a source that may not be read, a full disk).
std::string CopyFailureReason(const RuntimeError& error);
std::string FaultText(const ScriptFault& fault);

// Shows the fault in a critical-stop box titled "Error" and ends the program.
[[noreturn]] void ReportScriptFault(Session& session, const ScriptFault& fault);

// Carries out the script for `action` 1 (install); any other action does nothing. Lines are taken in
// order, empty ones skipped. A file line copies one file, replacing the target; a folder line creates
// its destination when nothing is there and copies the source folder's ordinary files into it, without
// entering sub-folders. A script with an incomplete line or a path that leaves its folder copies
// nothing; a failed copy or listing shows the copy error report and ends the program; a destination
// folder that cannot be created raises RuntimeError. What was copied before a failure stays.
void Execute(Session& session, std::string_view code, const std::string& gameFolder, int action);

}  // namespace bnx
