#include "core/game_files/ledger_records.hpp"

#include <algorithm>
#include <string>

#include "core/game_files/ledger.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {

std::vector<LedgerRecord> ReadRecords(LedgerLines& lines) {
  // The rebuilt text, in which every line ends in CR LF and a CR stands nowhere else; a ledger as
  // installers leave it is that already, and is walked as it was read.
  if (!IsRebuiltForm(lines.text)) lines.text = RebuildText(lines.text);
  const std::string_view text = lines.text;
  const std::string separator = std::string(kRecordSeparator) + std::string(kCrLf);
  std::vector<LedgerRecord> records;
  // About one record and two recorded lines a hundred bytes, as installers write them.
  records.reserve(text.size() / 100);
  lines.recorded.clear();
  lines.recordedAt.clear();
  lines.recorded.reserve(text.size() / 50);
  lines.recordedAt.reserve(text.size() / 50);
  // Where each record's lines begin in the arrays, which may still grow: the spans are set at the end.
  std::vector<std::size_t> firstLine;
  firstLine.reserve(records.capacity());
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
    LedgerRecord& record = records.emplace_back();
    firstLine.push_back(lines.recorded.size());
    record.line = LineAt(start);
    std::size_t lineStart = 0;
    for (std::size_t index = 0; lineStart < part.size(); ++index) {
      const std::size_t end = std::min(part.find(kCrLf, lineStart), part.size());
      const std::string_view piece = part.substr(lineStart, end - lineStart);
      if (index == 0) {
        record.name = piece;
      } else if (!piece.empty()) {
        lines.recorded.push_back(piece);
        lines.recordedAt.push_back(record.line + index);
      }
      lineStart = end + kCrLf.size();
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t end = i + 1 < records.size() ? firstLine[i + 1] : lines.recorded.size();
    records[i].recorded = std::span(lines.recorded).subspan(firstLine[i], end - firstLine[i]);
    records[i].recordedAt =
        std::span<const std::size_t>(lines.recordedAt).subspan(firstLine[i], end - firstLine[i]);
  }
  return records;
}

}  // namespace bnx
