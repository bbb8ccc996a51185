/*
 * Carries message boxes from one run of the program to another as a text record and reads them
 * back. After a fixed head line, each message has a line with its style and two byte counts, then
 * title and text without a separator, then a line break. The counts let either string hold line
 * breaks of its own.
 */
#include "core/run/elevator.hpp"

#include <charconv>

namespace bnx {
namespace {

constexpr std::string_view kRecordHead = "BNX-MESSAGES 1\r\n";

// Takes the number and the character `end` off the front of `text`; on failure `text` stays as it
// was. No minus sign is accepted, since the number is unsigned.
bool ReadNumber(std::string_view& text, std::size_t& number, char end) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [stop, error] = std::from_chars(first, last, number);
  if (error != std::errc() || stop == last || *stop != end) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - first) + 1);
  return true;
}

}  // namespace

std::string RecordMessages(const std::vector<ShownMessage>& messages) {
  std::string record(kRecordHead);
  for (const ShownMessage& message : messages) {
    // Style 64, title "Hi" and text "Done" give "64 2 4", a line break, "HiDone" and a line break.
    record += std::to_string(message.style) + " " + std::to_string(message.title.size()) + " " +
              std::to_string(message.text.size()) + "\r\n" + message.title + message.text + "\r\n";
  }
  return record;
}

std::optional<std::vector<ShownMessage>> ReadMessages(std::string_view record) {
  if (record.substr(0, kRecordHead.size()) != kRecordHead) return std::nullopt;
  record.remove_prefix(kRecordHead.size());
  std::vector<ShownMessage> messages;
  while (!record.empty()) {
    std::size_t style = 0, titleSize = 0, textSize = 0;
    if (!ReadNumber(record, style, ' ') || !ReadNumber(record, titleSize, ' ') ||
        !ReadNumber(record, textSize, '\r'))
      return std::nullopt;
    if (record.empty() || record[0] != '\n') return std::nullopt;
    record.remove_prefix(1);
    if (record.size() < titleSize + textSize + 2 || record.substr(titleSize + textSize, 2) != "\r\n")
      return std::nullopt;
    messages.push_back({std::string(record.substr(titleSize, textSize)), static_cast<int>(style),
                        std::string(record.substr(0, titleSize))});
    record.remove_prefix(titleSize + textSize + 2);
  }
  return messages;
}

}  // namespace bnx
