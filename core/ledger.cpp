#include "core/ledger.hpp"

#include "core/credits.hpp"
#include "core/text_file.hpp"
#include "core/text_lines.hpp"

namespace bnx {
namespace {

// A separator line as it stands in the rebuilt ledger text.
std::string SeparatorLine() { return std::string(kRecordSeparator) + std::string(kCrLf); }

// Appends every line of `bytes` that is not exactly empty, followed by CR LF.
void AppendNonEmptyLines(std::string& text, std::string_view bytes) {
  for (const std::string_view line : SplitLineViews(bytes)) {
    if (!line.empty()) text.append(line).append(kCrLf);
  }
}

}  // namespace

std::string LedgerPath(const std::string& gameFolder) { return gameFolder + "\\Data\\InstalledItems.txt"; }

std::vector<std::string> SplitParts(std::string_view ledgerText) {
  return SplitAt(ledgerText, SeparatorLine());
}

std::string FirstLine(std::string_view part) { return std::string(part.substr(0, part.find(kCrLf))); }

std::vector<std::string> FurtherLines(std::string_view part) {
  std::vector<std::string> pieces = SplitAt(part, kCrLf);
  if (!pieces.empty()) pieces.erase(pieces.begin());
  return pieces;
}

std::size_t FindRecord(const std::vector<std::string>& parts, std::string_view name) {
  // Part 0 is the header block, so an item named like its first line is not installed.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // The first line compared in place: a ledger of thousands of records gets no copy of each.
    const std::string_view part = parts[i];
    if (!part.empty() && part.substr(0, part.find(kCrLf)) == name) return i;
  }
  return 0;
}

bool HoldsRecord(std::string_view bytes, std::string_view name) {
  // In the rebuilt text every line ends with CR LF and no line holds a CR, so a separator is a line that
  // ends with the sixteen characters, and the part after it begins with the next line. A part's first
  // line is that line, or, when that line ends with the separator too, what stands before it there (the
  // whole part, empty when the line is the separator alone).
  bool atPartStart = false;
  const bool walkedToTheEnd = ForEachLine(bytes, [&](std::string_view line) {
    const bool separates = line.ends_with(kRecordSeparator);
    if (atPartStart) {
      const std::string_view first = separates ? line.substr(0, line.size() - kRecordSeparator.size()) : line;
      // A part without text is no record.
      if ((!separates || !first.empty()) && first == name) return false;
    }
    atPartStart = separates;
    return true;
  });
  return !walkedToTheEnd;
}

bool IsInstalled(Session& session) {
  session.window.SetCreditCaption(CreditLine());
  const std::string path = LedgerPath(session.window.Path());
  bool installed = false;
  if (session.fs.IsOrdinaryFile(path)) {
    installed = HoldsRecord(session.fs.ReadFile(path), session.window.Name());
  }
  session.window.EnableCommands(!installed, installed);
  return installed;
}

std::string CleanedText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + kCrLf.size());
  AppendNonEmptyLines(text, bytes);
  text.append(kCrLf);
  return text;
}

void CleanText(FileSystem& fs, const std::string& path) {
  fs.WriteFile(path, CleanedText(fs.ReadFile(path)));
}

std::string LedgerWithRecord(const std::string* existing, std::string_view name, std::string_view entry) {
  // Cleaned piece by piece, which gives the bytes of cleaning the whole appended file without a copy of
  // it: every piece's last line is ended here, so the separator stands on a line of its own even after
  // a last line without a break.
  std::string text;
  text.reserve((existing ? existing->size() : 128) + name.size() + entry.size() + 32);
  if (existing != nullptr) {
    AppendNonEmptyLines(text, *existing);
  } else {
    text.append(kLedgerHeader1).append(kCrLf).append(kLedgerHeader2).append(kCrLf);
  }
  text.append(kRecordSeparator).append(kCrLf);
  AppendNonEmptyLines(text, name);
  AppendNonEmptyLines(text, entry);
  text.append(kCrLf);
  return text;
}

bool RecordReadsBack(std::string_view name, std::string_view entry) {
  if (name.empty()) return false;
  const std::vector<std::string> parts = SplitParts(RebuildText(LedgerWithRecord(nullptr, name, entry)));
  return parts.size() == 2 && FirstLine(parts[1]) == name;
}

std::string RebuiltWithout(const std::vector<std::string>& parts, std::size_t index) {
  std::string text = parts.empty() ? std::string() : parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (i == index) continue;
    text.append(kCrLf).append(kRecordSeparator).append(kCrLf).append(parts[i]);
  }
  return text;
}

std::string LedgerWithoutRecord(const std::vector<std::string>& parts, std::size_t index) {
  std::string written = RebuiltWithout(parts, index);
  written.append(kCrLf);
  return CleanedText(written);
}

}  // namespace bnx
