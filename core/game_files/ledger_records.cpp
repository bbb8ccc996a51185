#include "core/game_files/ledger_records.hpp"

#include <algorithm>

#include "core/game_files/ledger.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {

std::vector<LedgerRecord> ReadRecords(std::string_view bytes) {
  // The rebuilt text, in which every line ends in CR LF and a CR stands nowhere else; a ledger as
  // installers leave it is that already, and is walked in place.
  std::string rebuilt;
  std::string_view text = bytes;
  if (!IsRebuiltForm(bytes)) {
    rebuilt = RebuildText(bytes);
    text = rebuilt;
  }
  const std::string separator = std::string(kRecordSeparator) + std::string(kCrLf);
  std::vector<LedgerRecord> records;
  // About one record a hundred bytes, as installers write them.
  records.reserve(text.size() / 100);
  std::size_t counted = 0, line = 1;  // the lines before `counted` in the text
  const auto LineAt = [&](std::size_t offset) {
    line += static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                                text.begin() + static_cast<std::ptrdiff_t>(offset), '\r'));
    counted = offset;
    return line;
  };
  // The header block is parts[0]: each record begins after a separator.
  for (std::size_t at = text.find(separator); at != std::string_view::npos;) {
    const std::size_t start = at + separator.size();
    at = text.find(separator, start);
    const std::string_view part =
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (part.empty()) continue;
    LedgerRecord record;
    record.line = LineAt(start);
    std::size_t lineStart = 0;
    for (std::size_t index = 0; lineStart < part.size(); ++index) {
      const std::size_t end = std::min(part.find(kCrLf, lineStart), part.size());
      const std::string_view piece = part.substr(lineStart, end - lineStart);
      if (index == 0) {
        record.name = std::string(piece);
      } else if (!piece.empty()) {
        record.recorded.emplace_back(piece);
        record.recordedAt.push_back(record.line + index);
      }
      lineStart = end + kCrLf.size();
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace bnx
