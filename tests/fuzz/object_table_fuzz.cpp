// The game's table as any game version or editor may have left it: the free id, the entry's insertion
// and its removal again, worked in the table's bytes as the commands work them, against the reference
// model of the rules over its lines, on a real Data\Data.txt written and read back each time.
// Input: the table's bytes, then after a byte 0x1E the entry template, then after another the item type.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/package/item_type.hpp"
#include "core/text/text_form.hpp"
#include "core/text/text_lines.hpp"
#include "fuzz_support.hpp"
#include "platform/file_system_posix.hpp"
#include "reference_table.hpp"

namespace {

namespace reference = bnx::reference;
using Lines = reference::Lines;

bool BeginsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

void CheckFreeId(const std::vector<int>& used, int itemType, std::optional<int> id) {
  const int threshold = bnx::SectionOf(itemType).threshold;
  for (int value : used) BNX_FUZZ_CHECK(value >= 0 && value <= bnx::kHighestId);
  std::vector<bool> taken(bnx::kHighestId + 1, false);
  for (int value : used) taken[static_cast<std::size_t>(value)] = true;
  // The smallest id above the threshold that no line uses, or none when all are used.
  const int last = id ? *id : bnx::kHighestId + 1;
  for (int candidate = threshold + 1; candidate < last; ++candidate) {
    BNX_FUZZ_CHECK(taken[static_cast<std::size_t>(candidate)]);
  }
  if (id) BNX_FUZZ_CHECK(*id > threshold && *id <= bnx::kHighestId && !taken[static_cast<std::size_t>(*id)]);
}

// The entry's lines stand together right after the offset-th line that follows the section's first
// head line (later head lines are not counted), or before the section's end line, or at the end of the
// table, when either comes first; every other line keeps its place.
void CheckInsert(const Lines& lines, int itemType, const Lines& entry, const Lines& inserted) {
  const bnx::Section section = bnx::SectionOf(itemType);
  std::size_t at = 0;
  while (!BeginsWith(lines[at], section.head)) ++at;
  ++at;
  for (int counted = 0; counted < section.offset && at < lines.size() && lines[at] != section.end; ++at) {
    if (!BeginsWith(lines[at], section.head)) ++counted;
  }
  Lines expected(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at));
  expected.insert(expected.end(), entry.begin(), entry.end());
  expected.insert(expected.end(), lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end());
  BNX_FUZZ_CHECK(inserted == expected);
}

std::map<std::string, int> Counts(const Lines& lines) {
  std::map<std::string, int> counts;
  for (const auto& line : lines) ++counts[line];
  return counts;
}

// The lines of a text that ends a line at CR LF, at a lone CR and at a lone LF, written afresh.
Lines SplitAtEveryBreak(std::string_view bytes) {
  Lines lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A table with a lone LF is read with it as a line end and keeps its bytes around the entry.
void CheckTableWithLoneLfs(std::string_view bytes, int itemType, std::string_view entryTemplate) {
  const Lines lines = SplitAtEveryBreak(bytes);
  const std::optional<int> id = reference::GetFreeId(reference::GetUsedIds(lines, itemType), itemType);
  BNX_FUZZ_CHECK(bnx::FindFreeId(bnx::TableLines(bytes), itemType) == id);
  if (!id) return;
  const std::string entry = bnx::MakeEntry(entryTemplate, *id);
  // The install refuses an entry with a lone LF; a lone CR would split an entry line in the table.
  if (bnx::HasBareLf(entry) || bnx::ReplaceAll(entry, "\r\n", "").find('\r') != std::string::npos) return;
  const auto inserted = bnx::TableWithEntry(bytes, itemType, entry);
  BNX_FUZZ_CHECK(inserted.has_value() == reference::HasHeadLine(lines, itemType));
  if (!inserted) return;
  const std::string after = inserted->Joined();
  BNX_FUZZ_CHECK(SplitAtEveryBreak(after) == *reference::InsertEntry(lines, itemType, entry));
  // Its own lines, none of them empty or in the table, come out again and leave the very bytes.
  const Lines entryLines = bnx::SplitAt(entry, bnx::kCrLf);
  const bool fresh =
      !entry.empty() && std::none_of(entryLines.begin(), entryLines.end(), [&](const auto& line) {
        return line.empty() || std::find(lines.begin(), lines.end(), line) != lines.end();
      });
  if (fresh && (bytes.back() == '\n' || bytes.back() == '\r')) {
    BNX_FUZZ_CHECK(bnx::TableWithoutLines(after, entryLines).Joined() == bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = bnx::fuzz::Fields(data, size, 3);
  const std::string_view bytes = fields[0];
  const std::string_view entryTemplate = fields[1];
  const int itemType = bnx::ToItemType(fields[2]).value_or(0);

  const auto game = bnx::fuzz::FreshFolder("game");
  std::filesystem::create_directory(game / "Data");
  {
    std::ofstream out(game / "Data" / "Data.txt", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bnx::PosixFileSystem fs;
  const std::string path = bnx::TablePath(bnx::fuzz::InstallerPath(game));

  if (bnx::HasBareLf(bytes)) {
    CheckTableWithLoneLfs(bytes, itemType, entryTemplate);
    return 0;
  }
  const Lines lines = reference::ReadLines(fs, path);
  BNX_FUZZ_CHECK(lines == reference::SplitLines(bytes));
  const std::vector<int> used = reference::GetUsedIds(lines, itemType);
  const std::optional<int> id = reference::GetFreeId(used, itemType);
  CheckFreeId(used, itemType, id);
  // The install's own path, in the table's bytes, finds the same id.
  BNX_FUZZ_CHECK(bnx::FindFreeId(bnx::LineRange(bytes), itemType) == id);
  if (!id) return 0;

  const std::string entry = bnx::MakeEntry(entryTemplate, *id);
  BNX_FUZZ_CHECK(entry.find("<id>") == std::string::npos);
  const std::optional<Lines> inserted = reference::InsertEntry(lines, itemType, entry);
  BNX_FUZZ_CHECK(inserted.has_value() == reference::HasHeadLine(lines, itemType));
  BNX_FUZZ_CHECK(bnx::HasHeadLine(bnx::LineRange(bytes), itemType) == inserted.has_value());
  const std::optional<bnx::SplicedText> withEntry = bnx::TableWithEntry(bytes, itemType, entry);
  BNX_FUZZ_CHECK(withEntry.has_value() == inserted.has_value());
  if (!inserted) return 0;
  CheckInsert(lines, itemType, entry.empty() ? Lines{""} : bnx::SplitAt(entry, bnx::kCrLf), *inserted);
  // ... and the same new table.
  BNX_FUZZ_CHECK(withEntry->Joined() == reference::JoinWithCrLf(*inserted) + "\r\n");

  // Written as the install writes it and read back: one more empty line at the end.
  fs.PrepareWrite(path, withEntry->Pieces())->Commit();
  const Lines installed = reference::ReadLines(fs, path);
  BNX_FUZZ_CHECK(installed == reference::SplitLines(reference::JoinWithCrLf(*inserted) + "\r\n"));

  // The install refuses an entry that its ledger record would not hold whole.
  if (!bnx::RecordReadsBack("item", entry)) return 0;
  // The lines the ledger records for this entry, as an uninstall reads them back.
  const auto parts = bnx::SplitParts(bnx::RebuildText(bnx::LedgerWithRecord(nullptr, "item", entry)));
  const std::size_t record = bnx::FindRecord(parts, "item");
  BNX_FUZZ_CHECK(record != 0);
  Lines recorded;
  for (auto& line : bnx::FurtherLines(parts[record])) {
    if (!line.empty()) recorded.push_back(std::move(line));
  }

  // Removed as the uninstall removes them, and written as it writes the table. An entry line that holds
  // a lone LF (an installer that reads LF as an ordinary character put it in) makes the table one that
  // keeps its bytes: a recorded line still goes as a whole, and nothing is added.
  const std::string installedBytes = fs.ReadFile(path);
  const bool keepsBytes = bnx::HasBareLf(installedBytes);
  const bnx::SplicedText withoutEntry = bnx::TableWithoutLines(installedBytes, recorded);
  if (keepsBytes) {
    // Its lines as the rules leave them, each with the line end it had (a lone CR stays one).
    BNX_FUZZ_CHECK(reference::SplitLines(withoutEntry.Joined()) ==
                   reference::RemoveLines(installed, recorded));
  } else {
    BNX_FUZZ_CHECK(withoutEntry.Joined() ==
                   reference::JoinWithCrLf(reference::RemoveLines(installed, recorded)) + "\r\n");
  }
  fs.PrepareWrite(path, withoutEntry.Pieces())->Commit();
  const Lines uninstalled = reference::ReadLines(fs, path);

  // Removal takes away exactly the recorded lines, once each; the entry's empty lines stay, like the
  // empty line each rewrite adds at the end.
  std::map<std::string, int> expected = Counts(lines);
  for (const auto& line : reference::SplitLines(entry + "\r\n")) {
    if (line.empty()) ++expected[line];
  }
  expected[""] += keepsBytes ? 1 : 2;
  std::map<std::string, int> got = Counts(uninstalled);
  std::erase_if(expected, [](const auto& item) { return item.second == 0; });
  BNX_FUZZ_CHECK(got == expected);

  // An entry of its own lines only, none of them in the table already, leaves the table's lines as
  // they were, in their order.
  const Lines entryLines = reference::SplitLines(entry + "\r\n");
  const bool fresh = std::none_of(entryLines.begin(), entryLines.end(), [&](const std::string& line) {
    return line.empty() || std::find(lines.begin(), lines.end(), line) != lines.end();
  });
  if (fresh) {
    Lines expectedLines = lines;
    expectedLines.insert(expectedLines.end(), keepsBytes ? 1 : 2, "");
    BNX_FUZZ_CHECK(uninstalled == expectedLines);
  }
  return 0;
}
