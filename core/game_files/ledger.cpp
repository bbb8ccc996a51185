#include "core/game_files/ledger.hpp"

#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

// A separator line as it stands in the rebuilt ledger text.
std::string SeparatorLine() { return std::string(kRecordSeparator) + std::string(kCrLf); }

// The number of places where CR LF follows CR LF: the empty lines after the first line of a text in
// rebuilt form. Counted without a branch per byte, as IsRebuiltForm is.
std::size_t EmptyLinesAfterTheFirst(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t count = 0;
  for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
    count += static_cast<std::size_t>((data[i] == '\r') & (data[i + 1] == '\n') & (data[i + 2] == '\r') &
                                      (data[i + 3] == '\n'));
  }
  return count;
}

// Appends every line of `bytes` that is not exactly empty, followed by CR LF.
void AppendNonEmptyLines(SplicedText& text, std::string_view bytes) {
  // A ledger as installers leave it holds one empty line, its last: then it is all but that line, one
  // range of its bytes.
  if (IsRebuiltForm(bytes) && !bytes.starts_with(kCrLf)) {
    const std::size_t empty = EmptyLinesAfterTheFirst(bytes);
    if (empty == 0) return text.AppendOld(bytes);
    if (empty == 1 && bytes.ends_with("\r\n\r\n")) return text.AppendOld(bytes.substr(0, bytes.size() - 2));
  }
  for (const std::string_view line : LineRange(bytes)) {
    if (!line.empty()) text.AppendLine(line);
  }
}

// RemoveRecord on a ledger in the stored form, in one walk over its lines, into `removal`. In that form
// every part is a run of whole lines, so dropping a record is dropping its separator line and its lines,
// and the cleaning is leaving out the empty lines.
enum class StoredWalk { kFound, kNoRecord, kOtherForm };
StoredWalk RemoveStoredRecord(std::string_view bytes, std::string_view name, RecordRemoval& removal) {
  enum class At { kOutside, kAfterSeparator, kInRecord, kAfterRecord } at = At::kOutside;
  // A separator line is held back until the line after it shows whether the record it opens goes.
  std::string_view pendingSeparator;
  const LineRange lines(bytes);
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    const std::string_view line = *it;
    const bool separates = line == kRecordSeparator;
    if (!it.EndsWithCrLf() || (!separates && line.ends_with(kRecordSeparator))) return StoredWalk::kOtherForm;
    if (at == At::kAfterSeparator && !separates && line == name) {
      pendingSeparator = {};
      at = At::kInRecord;
      continue;
    }
    if (at == At::kInRecord) {
      if (!separates) {
        if (!line.empty()) removal.recorded.emplace_back(line);
        continue;
      }
      at = At::kAfterRecord;
    }
    if (!pendingSeparator.empty()) removal.ledger.AppendLine(pendingSeparator);
    pendingSeparator = {};
    if (separates && at != At::kAfterRecord) {
      pendingSeparator = line;
      at = At::kAfterSeparator;
      continue;
    }
    if (at == At::kAfterSeparator) at = At::kOutside;
    if (!line.empty()) removal.ledger.AppendLine(line);
  }
  if (at != At::kInRecord && at != At::kAfterRecord) return StoredWalk::kNoRecord;
  removal.ledger.Append(kCrLf);
  return StoredWalk::kFound;
}

// In the rebuilt text every line ends with CR LF and no line holds a CR, so a separator is a line that
// ends with the sixteen characters, and the part after it begins with the next line. A part's first
// line is that line, or, when that line ends with the separator too, what stands before it there (the
// whole part, empty when the line is the separator alone).
bool HoldsRecordLineByLine(std::string_view bytes, std::string_view name) {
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

// A line begins at `at` (not the first line), and the line before it ends with the separator. Lines
// end at a CR, or at a CR LF; the separator holds neither, so when the bytes before the line break
// are the separator they all belong to that one line.
bool BeginsLineAfterSeparator(std::string_view bytes, std::size_t at) {
  if (at == 0) return false;
  std::size_t lineEnd = 0;
  if (bytes[at - 1] == '\n' && at >= 2 && bytes[at - 2] == '\r') {
    lineEnd = at - 2;
  } else if (bytes[at - 1] == '\r' && bytes[at] != '\n') {
    lineEnd = at - 1;
  } else {
    return false;
  }
  return lineEnd >= kRecordSeparator.size() &&
         bytes.substr(lineEnd - kRecordSeparator.size(), kRecordSeparator.size()) == kRecordSeparator;
}

bool EndsLine(std::string_view bytes, std::size_t at) { return at == bytes.size() || bytes[at] == '\r'; }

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
  // `parts[0]` is the header block, so an item named like its first line is not installed.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // The first line compared in place: a ledger of thousands of records gets no copy of each.
    const std::string_view part = parts[i];
    if (!part.empty() && part.substr(0, part.find(kCrLf)) == name) return i;
  }
  return 0;
}

bool HoldsRecord(std::string_view bytes, std::string_view name) {
  // A line never holds a CR; an empty name is the rare case of an empty first line, walked for.
  if (name.find('\r') != std::string_view::npos) return false;
  if (name.empty()) return HoldsRecordLineByLine(bytes, name);
  // Found where the name stands in the bytes, which a ledger of thousands of records holds a few times
  // at most, rather than line by line: a first line is the name alone (unless the name itself ends with
  // the separator, which would make its line a separator) or the name followed by the separator.
  for (std::size_t at = bytes.find(name); at != std::string_view::npos; at = bytes.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if (BeginsLineAfterSeparator(bytes, at)) {
      if (EndsLine(bytes, end) && !name.ends_with(kRecordSeparator)) return true;
      if (bytes.substr(end, kRecordSeparator.size()) == kRecordSeparator &&
          EndsLine(bytes, end + kRecordSeparator.size())) {
        return true;
      }
    }
  }
  return false;
}

bool LedgerHoldsRecord(FileSystem& fs, const std::string& gameFolder, std::string_view name) {
  const std::string path = LedgerPath(gameFolder);
  // A ledger marked hidden or system still holds the records: the install keeps them, so the check
  // must see them too.
  return fs.IsFileEvenHidden(path) && HoldsRecord(fs.ViewFile(path)->Bytes(), name);
}

std::string CleanedText(std::string_view bytes) {
  SplicedText text(bytes);
  AppendNonEmptyLines(text, bytes);
  text.Append(kCrLf);
  return text.Joined();
}

SplicedText AppendRecord(std::optional<std::string_view> existing, std::string_view name,
                         std::string_view entry) {
  // Cleaned piece by piece, which gives the bytes of cleaning the whole appended file without a copy of
  // it: every piece's last line is ended here, so the separator stands on a line of its own even after
  // a last line without a break.
  SplicedText text(existing.value_or(std::string_view()));
  if (existing) {
    AppendNonEmptyLines(text, *existing);
  } else {
    text.Append(kLedgerHeader1);
    text.Append(kCrLf);
    text.Append(kLedgerHeader2);
    text.Append(kCrLf);
  }
  text.AppendLine(kRecordSeparator);
  AppendNonEmptyLines(text, name);
  AppendNonEmptyLines(text, entry);
  text.Append(kCrLf);
  return text;
}

std::string LedgerWithRecord(const std::string* existing, std::string_view name, std::string_view entry) {
  return AppendRecord(existing ? std::optional<std::string_view>(*existing) : std::nullopt, name, entry)
      .Joined();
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

std::optional<RecordRemoval> RemoveRecord(std::string_view bytes, std::string_view name) {
  RecordRemoval removal{{}, SplicedText(bytes)};
  switch (RemoveStoredRecord(bytes, name, removal)) {
    case StoredWalk::kFound:
      return removal;
    case StoredWalk::kNoRecord:
      return std::nullopt;
    case StoredWalk::kOtherForm:
      break;
  }
  const std::vector<std::string> parts = SplitParts(RebuildText(bytes));
  const std::size_t index = FindRecord(parts, name);
  if (index == 0) return std::nullopt;
  removal = {{}, SplicedText()};
  for (auto& line : FurtherLines(parts[index])) {
    if (!line.empty()) removal.recorded.push_back(std::move(line));
  }
  removal.ledger.Append(LedgerWithoutRecord(parts, index));
  return removal;
}

}  // namespace bnx
