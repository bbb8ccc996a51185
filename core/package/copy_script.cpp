/*
 * Checks a package's copy script and carries it out through the session's file layer. CheckScript
 * and Execute both start with FirstWrittenFault, which judges the text of all lines before any
 * file is touched; after it passes, each non-empty line is known to parse. CheckScript then looks
 * for the sources on disk, while Execute copies line by line and leaves a missing source to show
 * up as a copy error. KindIn decides for both whether a line means a file or a folder, so they
 * treat the same package alike.
 */
#include "core/package/copy_script.hpp"

#include <cmath>

#include "core/errors.hpp"
#include "core/run/action.hpp"
#include "core/run/fatal_message.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

// Joins by text alone and resolves nothing, so the relative path must have passed StaysInside
// first.
std::string Below(const std::string& folder, std::string_view relative) {
  std::string path = folder;
  path.append("\\").append(relative);
  return path;
}

// ".." itself, or a name that Windows shortens to it by dropping trailing dots and blanks.
bool IsParentReference(std::string_view component) {
  // "..", "..." and ".. ." count; "." and "..a" do not.
  return component.size() >= 2 && component.substr(0, 2) == ".." &&
         component.find_first_not_of(". ") == std::string_view::npos;
}

// The first line without a source and a destination, then the first that leaves its folder.
std::optional<ScriptFault> FirstWrittenFault(const std::vector<std::string>& lines) {
  // Two passes, so an incomplete line is reported even when a line above it leads outside. The
  // first pass also lets the second use the parse result without testing it.
  for (const auto& line : lines) {
    if (!line.empty() && !ParseLine(line)) return ScriptFault{ScriptFault::Kind::kIncomplete, line, {}};
  }
  for (const auto& line : lines) {
    if (line.empty()) continue;
    const ScriptLine parts = *ParseLine(line);
    if (!StaysInside(parts.source) || !StaysInside(parts.destination)) {
      return ScriptFault{ScriptFault::Kind::kOutside, line, parts};
    }
  }
  return std::nullopt;
}

// Does not return, so the script's remaining lines are not run after a failure.
[[noreturn]] void ReportCopyError(Session& session, const ScriptLine& line, const RuntimeError& error) {
  ShowErrorAndEnd(session, CopyErrorText(line.source, line.destination, CopyFailureReason(error)));
}

void CopyOrReport(Session& session, const ScriptLine& line, const std::string& from, const std::string& to) {
  try {
    session.fs.CopyFile(from, to);
  } catch (const RuntimeError& error) {
    ReportCopyError(session, line, error);
  }
}

void RunFolderLine(Session& session, const ScriptLine& line, const std::string& from, const std::string& to) {
  // A folder that cannot be created is no copy failure: its RuntimeError goes to the platform's report.
  if (!session.fs.Exists(to)) session.fs.CreateFolder(to);
  try {
    // Listing and copying share one handler, so a failure in either is reported with the source
    // and destination of the script line, not with the single file concerned.
    const std::vector<std::string> names = session.fs.ListFiles(from);
    // All at once, so that the file layer can look the destination folder up once for every name.
    session.fs.CopyFiles(from, names, to);
  } catch (const RuntimeError& error) {
    ReportCopyError(session, line, error);
  }
}

}  // namespace

long long Min(double number1, double number2) {
  // Rounding down first matters below zero: for -0.5 and 3 the result is -1, not 0.
  const double whole1 = std::floor(number1);
  const double whole2 = std::floor(number2);
  return static_cast<long long>(whole1 < whole2 ? whole1 : whole2);
}

LineKind KindOf(std::string_view source) {
  const std::size_t slash = source.rfind('\\');
  const std::string_view name = slash == std::string_view::npos ? source : source.substr(slash + 1);
  const auto length = static_cast<long long>(name.size());
  // For "a.txt" the length is 5 and the position 5 - 3 = 2, the dot, so it is a file. For
  // "readme.html" it is 11 - 3 = 8, the "h", so it is a folder. For ".x" it is 2 - 1 = 1, again
  // the dot.
  const long long position = length - Min(3, static_cast<double>(length - 1));
  // Catches the empty name of a source that ends with a backslash: length 0 gives 0 - (-1) = 1,
  // which is past the end and must not be read.
  if (position < 1 || position > length) return LineKind::kFolder;
  return name[static_cast<std::size_t>(position - 1)] == '.' ? LineKind::kFile : LineKind::kFolder;
}

LineKind KindIn(FileSystem& fs, const std::string& filesPath, std::string_view source) {
  const std::string path = Below(filesPath, source);
  if (fs.IsFolder(path)) return LineKind::kFolder;
  if (fs.IsOrdinaryFile(path)) return LineKind::kFile;
  return KindOf(source);
}

std::optional<ScriptLine> ParseLine(std::string_view line) {
  const auto pieces = SplitAt(line, kScriptSeparator);
  // "a , b , c" gives a and b. "a, b" gives none, because the separator needs a blank on both
  // sides of the comma.
  if (pieces.size() < 2 || pieces[0].empty() || pieces[1].empty()) return std::nullopt;
  return ScriptLine{pieces[0], pieces[1]};
}

// Tests each component by itself without resolving the path, so "sub\..\x" is refused although it
// would end up inside. An empty path passes.
bool StaysInside(std::string_view relativePath) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = relativePath.find_first_of("\\/", start);
    // For the last component the end is npos, and the oversized count is cut to what is left of
    // the path.
    const std::string_view component = relativePath.substr(start, end - start);
    if (component.find(':') != std::string_view::npos || IsParentReference(component)) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::optional<ScriptFault> CheckScript(FileSystem& fs, std::string_view code, const std::string& filesPath) {
  const auto lines = SplitAt(code, kCrLf);
  if (auto fault = FirstWrittenFault(lines)) return fault;
  for (const auto& line : lines) {
    if (line.empty()) continue;
    const ScriptLine parts = *ParseLine(line);
    const std::string source = Below(filesPath, parts.source);
    // A source that is neither a file nor a folder gets its kind from its name, and then fails
    // whichever test that picks, so the guess cannot hide a missing source.
    const bool there = KindIn(fs, filesPath, parts.source) == LineKind::kFile ? fs.IsOrdinaryFile(source)
                                                                              : fs.IsFolder(source);
    if (!there) {
      return ScriptFault{ScriptFault::Kind::kMissingSource, line, parts};
    }
  }
  return std::nullopt;
}

std::string CopyErrorText(std::string_view source, std::string_view destination, std::string_view reason) {
  std::string text = "Error: ";
  text.append(reason);
  text.append(kCrLf).append("File: ").append(source);
  text.append(kCrLf).append("Destination: ").append(destination);
  return text;
}

std::string CopyFailureReason(const RuntimeError& error) {
  // A missing path takes precedence over any cause text, and an empty cause falls back to the same
  // words, so the report always gives a reason.
  if (error.Missing() || error.Cause().empty()) return std::string(kPathNotFound);
  return error.Cause();
}

std::string FaultText(const ScriptFault& fault) {
  switch (fault.kind) {
    case ScriptFault::Kind::kIncomplete:
      return std::string(
                 "This line of the copy script needs a source and a destination separated by \" , \":")
          .append(kCrLf)
          .append(fault.line);
    case ScriptFault::Kind::kOutside:
      return std::string("This line of the copy script names a path that leads out of its folder:")
          .append(kCrLf)
          .append(fault.line);
    case ScriptFault::Kind::kMissingSource:
      // Leaves the switch for the shared text below, so a missing source reads just like a copy
      // that failed with "Path not found".
      break;
  }
  return CopyErrorText(fault.parts.source, fault.parts.destination);
}

void ReportScriptFault(Session& session, const ScriptFault& fault) {
  ShowErrorAndEnd(session, FaultText(fault), Verdict::kPackageFault);
}

void Execute(Session& session, std::string_view code, const std::string& gameFolder, int action) {
  const auto lines = SplitAt(code, kCrLf);
  if (action != kActionInstall) return;
  // Reporting ends the program, so the loop below runs only when every non-empty line parses and
  // stays inside. Sources are not looked for here: a missing one in the third line is noticed
  // after the first two have been copied.
  if (auto fault = FirstWrittenFault(lines)) ReportScriptFault(session, *fault);
  for (const auto& text : lines) {
    if (text.empty()) continue;
    const ScriptLine line = *ParseLine(text);
    const std::string from = Below(session.filesPath, line.source);
    const std::string to = Below(gameFolder, line.destination);
    if (KindIn(session.fs, session.filesPath, line.source) == LineKind::kFile) {
      CopyOrReport(session, line, from, to);
    } else {
      RunFolderLine(session, line, from, to);
    }
  }
}

}  // namespace bnx
