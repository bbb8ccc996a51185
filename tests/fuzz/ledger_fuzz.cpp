// The shared ledger as any installer, or a player with an editor, may have left it: its parts, the
// installed check, the cleaning, and the ledger with a record appended or dropped, on a real file.
// Input: the ledger's bytes, then after a byte 0x1E an item's name, then after another its entry.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_files/ledger.hpp"
#include "core/text/text_file.hpp"
#include "core/text/text_lines.hpp"
#include "core/window/window_events.hpp"
#include "fuzz_support.hpp"
#include "game_folder_builder.hpp"
#include "memory_settings.hpp"
#include "platform/file_system_posix.hpp"
#include "recording_window.hpp"
#include "reference_text.hpp"

namespace {

namespace reference = bnx::reference;
using Lines = reference::Lines;

Lines NonEmptyLines(std::string_view text) {
  Lines lines;
  for (auto& line : reference::SplitLines(text)) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// The ledger's parts as lines worth keeping: what survives any number of cleanings.
std::vector<Lines> Records(const std::vector<std::string>& parts) {
  std::vector<Lines> records;
  for (const auto& part : parts) records.push_back(NonEmptyLines(part));
  return records;
}

// A line of the text ends in the separator, where the ledger would end a part.
bool EndsInSeparator(std::string_view text) {
  for (const auto& line : reference::SplitLines(text)) {
    if (line.size() >= bnx::kRecordSeparator.size() &&
        line.compare(line.size() - bnx::kRecordSeparator.size(), std::string::npos, bnx::kRecordSeparator) ==
            0) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> PartsOf(std::string_view bytes) { return bnx::SplitParts(bnx::RebuildText(bytes)); }

std::string ReadNative(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteNative(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CheckParts(std::string_view text, const std::vector<std::string>& parts) {
  // Put together again at the separator lines, the parts are the text.
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined.append(bnx::kRecordSeparator).append(bnx::kCrLf);
    joined.append(parts[i]);
  }
  BNX_FUZZ_CHECK(joined == text);
  BNX_FUZZ_CHECK(text.empty() == parts.empty());
}

void CheckFind(const std::vector<std::string>& parts, std::string_view name, std::size_t index) {
  BNX_FUZZ_CHECK(index < parts.size() || (index == 0 && parts.empty()));
  const std::size_t end = index == 0 ? parts.size() : index;
  for (std::size_t i = 1; i < end; ++i) BNX_FUZZ_CHECK(parts[i].empty() || bnx::FirstLine(parts[i]) != name);
  if (index != 0) BNX_FUZZ_CHECK(!parts[index].empty() && bnx::FirstLine(parts[index]) == name);
}

// The cleaning keeps the non-empty lines and ends with one empty line, and a second run changes
// nothing; the reference model's cleaning of the real file leaves the same bytes.
void CheckClean(bnx::FileSystem& fs, const std::filesystem::path& file, const std::string& path,
                std::string_view bytes) {
  const std::string cleaned = bnx::CleanedText(bytes);
  BNX_FUZZ_CHECK(bnx::CleanedText(cleaned) == cleaned);
  BNX_FUZZ_CHECK(reference::JoinWithCrLf(NonEmptyLines(bytes)) + "\r\n" == cleaned);
  reference::CleanText(fs, path);
  BNX_FUZZ_CHECK(ReadNative(file) == cleaned);
  reference::CleanText(fs, path);
  BNX_FUZZ_CHECK(ReadNative(file) == cleaned);
}

// A part that ends in the separator without a line break comes from a line that ended in it twice. The
// ledger's stored form cannot hold it: rebuilt, its end becomes a separator line of its own.
bool HoldsUnstorablePart(const std::vector<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
    return part.size() >= bnx::kRecordSeparator.size() &&
           part.compare(part.size() - bnx::kRecordSeparator.size(), std::string::npos,
                        bnx::kRecordSeparator) == 0;
  });
}

// Every record but the dropped one is there again, in its order, with its lines.
void CheckDrop(const std::vector<std::string>& parts, std::size_t index) {
  const std::string without = bnx::LedgerWithoutRecord(parts, index);
  BNX_FUZZ_CHECK(bnx::CleanedText(without) == without);
  if (HoldsUnstorablePart(parts)) return;
  std::vector<Lines> expected = Records(parts);
  if (index != 0) expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
  if (parts.empty()) expected.emplace_back();  // an empty ledger comes back as an empty header block
  BNX_FUZZ_CHECK(Records(PartsOf(without)) == expected);
}

// The appended record is found by its name and holds the entry's lines; the others stay as they were,
// and dropping it again gives back the records before.
void CheckAppend(const std::vector<std::string>& parts, std::string_view bytes, const std::string& name,
                 std::string_view entry) {
  const std::string existing(bytes);
  const std::string appended = bnx::LedgerWithRecord(&existing, name, entry);
  BNX_FUZZ_CHECK(bnx::CleanedText(appended) == appended);
  const std::vector<std::string> after = PartsOf(appended);

  std::vector<Lines> expected = Records(parts);
  if (parts.empty()) expected.emplace_back();
  Lines record = {name};
  for (auto& line : NonEmptyLines(entry)) record.push_back(std::move(line));
  expected.push_back(record);
  BNX_FUZZ_CHECK(Records(after) == expected);

  const std::size_t found = bnx::FindRecord(after, name);
  BNX_FUZZ_CHECK(found != 0);
  BNX_FUZZ_CHECK(Records({after[found]}).front().front() == name);
  expected.pop_back();
  if (HoldsUnstorablePart(after)) return;
  BNX_FUZZ_CHECK(Records(PartsOf(bnx::LedgerWithoutRecord(after, after.size() - 1))) == expected);

  const std::string fresh = bnx::LedgerWithRecord(nullptr, name, entry);
  const std::string header =
      std::string(bnx::kLedgerHeader1) + "\r\n" + std::string(bnx::kLedgerHeader2) + "\r\n";
  BNX_FUZZ_CHECK(fresh.substr(0, header.size()) == header);
  BNX_FUZZ_CHECK(Records(PartsOf(fresh)).back() == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = bnx::fuzz::Fields(data, size, 3);
  const std::string_view bytes = fields[0];
  const std::string name(fields[1]);
  const std::string_view entry = fields[2];

  const auto game = bnx::fuzz::FreshFolder("game");
  bnx::testing::MakeGameFolder(game);
  const auto file = game / "Data" / "InstalledItems.txt";
  WriteNative(file, bytes);

  bnx::PosixFileSystem fs;
  bnx::testing::RecordingWindow window;
  bnx::testing::MemorySettings settings;
  bnx::Session session{window, fs, settings, {}, {}, {}};
  window.path = bnx::fuzz::InstallerPath(game);
  window.name = name;
  const std::string path = bnx::LedgerPath(window.path);

  const std::string text = bnx::ReadText(fs, path);
  BNX_FUZZ_CHECK(text == bnx::RebuildText(bytes));
  const std::vector<std::string> parts = bnx::SplitParts(text);
  CheckParts(text, parts);

  const std::size_t index = bnx::FindRecord(parts, name);
  CheckFind(parts, name, index);
  BNX_FUZZ_CHECK(bnx::IsInstalled(session) == (index != 0));
  BNX_FUZZ_CHECK(window.uninstallEnabled == (index != 0) && window.installEnabled == (index == 0));

  CheckDrop(parts, index);
  // The uninstall's removal, worked in the ledger's own bytes, finds and leaves what the parts do.
  const auto view = fs.ViewFile(path);
  const auto removal = bnx::RemoveRecord(view->Bytes(), name);
  BNX_FUZZ_CHECK(removal.has_value() == (index != 0));
  if (removal) {
    std::vector<std::string> recorded;
    for (auto& line : bnx::FurtherLines(parts[index])) {
      if (!line.empty()) recorded.push_back(std::move(line));
    }
    BNX_FUZZ_CHECK(removal->recorded == recorded);
    BNX_FUZZ_CHECK(removal->ledger.Joined() == bnx::LedgerWithoutRecord(parts, index));
  }
  if (parts.size() > 1) CheckDrop(parts, parts.size() - 1);
  // A record reads back whole unless its name is empty or no single line, or a line ends in the
  // separator; the install refuses those, and any other record must come back as it went in.
  const bool oneLine = name.find_first_of("\r\n") == std::string::npos;
  const bool readsBack = bnx::RecordReadsBack(name, entry);
  BNX_FUZZ_CHECK(readsBack == (!name.empty() && name.find('\r') == std::string::npos &&
                               !EndsInSeparator(name) && !EndsInSeparator(entry)));
  if (oneLine && readsBack) CheckAppend(parts, bytes, name, entry);

  CheckClean(fs, file, path, bytes);
  return 0;
}
