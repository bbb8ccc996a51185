/*
 * Hands a command to a run with an administrator's rights when this run may not write its files,
 * and turns message boxes into text and back. RunElevatedIfNeeded tests the paths, starts the
 * other run and shows the messages it brings back. A caller goes on with the command itself only
 * on false; on true the matter is settled and it must return. RecordMessages and ReadMessages
 * share one format and have to change together.
 */
#include "core/elevation.hpp"

#include <charconv>

#include "core/fatal_message.hpp"
#include "core/session.hpp"

namespace bnx {
namespace {

constexpr std::string_view kRecordHead = "BNX-MESSAGES 1\r\n";

// The folder that holds the package folder: the package folder's path without its last name.
std::string PackageOwner(const std::string& filesPath) {
  // Either separator counts: "C:\Zed\Files" gives "C:\Zed", and a bare "Files" gives ".".
  const std::size_t separator = filesPath.find_last_of("\\/");
  return separator == std::string::npos ? std::string(".") : filesPath.substr(0, separator);
}

// Takes a number and the `end` right after it off the front of `text`: "48 5 " with a space as
// `end` gives 48 and leaves "5 ". A sign, a leading space, a value too large or another character
// after the digits fails and leaves `text` as it was.
bool ReadNumber(std::string_view& text, std::size_t& number, char end) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [stop, error] = std::from_chars(first, last, number);
  if (error != std::errc() || stop == last || *stop != end) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - first) + 1);
  return true;
}

}  // namespace

std::string RefusedText(const std::string& path) {
  return "Only an administrator may change the game folder here:\r\n" + path +
         "\r\nWindows did not give the installer an administrator's rights, so nothing was changed. Try "
         "again and allow it, or ask an administrator to run the installer.";
}

// Unlike RefusedText, this does not say that nothing was changed, and sends the player to look at
// the folder.
std::string ElevationFailedText(const std::string& failure) {
  return "The installer could not be run with an administrator's rights: " + failure +
         "\r\nCheck the game folder before you try again.";
}

bool RunElevatedIfNeeded(Session& session, const std::vector<std::string>& writes, const std::string& command,
                         const std::string& gameFolder) {
  // The first path that needs more rights, for RefusedText to name. The loop still goes on after
  // it, since a later path may be refused outright and end the program.
  std::optional<std::string> denied;
  for (const std::string& path : writes) {
    const WriteAccess access = session.fs.CheckWriteAccess(path);
    if (access.kind == WriteAccess::Kind::kRefused) ShowErrorAndEnd(session, access.reason);
    if (access.kind == WriteAccess::Kind::kNeedsRights && !denied) denied = path;
  }
  // With no elevator the command goes on in this run, even when a path needs more rights.
  if (!denied || session.elevator == nullptr) return false;

  const ElevatedRun run =
      session.elevator->Run({command, "--game", gameFolder, "--package", PackageOwner(session.filesPath)});
  switch (run.kind) {
    case ElevatedRun::Kind::kRefused:
      session.window.MessageBox(RefusedText(*denied), kMsgCritical, kErrorTitle);
      return true;
    case ElevatedRun::Kind::kFailed:
      session.window.MessageBox(ElevationFailedText(run.failure), kMsgCritical, kErrorTitle);
      return true;
    case ElevatedRun::Kind::kRan:
      break;
  }
  for (const ShownMessage& message : run.messages)
    session.window.MessageBox(message.text, message.style, message.title);
  session.window.EndProgram();
  return true;  // not reached: EndProgram does not return
}

// Sizes are written ahead of the contents, so a title or text may itself hold spaces and line
// breaks. Style 0, title "Install" and text "Done" become "0 7 4", a line break, "InstallDone" and
// a line break.
std::string RecordMessages(const std::vector<ShownMessage>& messages) {
  std::string record(kRecordHead);
  for (const ShownMessage& message : messages) {
    record += std::to_string(message.style) + " " + std::to_string(message.title.size()) + " " +
              std::to_string(message.text.size()) + "\r\n" + message.title + message.text + "\r\n";
  }
  return record;
}

// One malformed message discards those already read. The head alone is a valid record and gives an
// empty list, not none.
std::optional<std::vector<ShownMessage>> ReadMessages(std::string_view record) {
  if (record.substr(0, kRecordHead.size()) != kRecordHead) return std::nullopt;
  record.remove_prefix(kRecordHead.size());
  std::vector<ShownMessage> messages;
  while (!record.empty()) {
    std::size_t style = 0, titleSize = 0, textSize = 0;
    // The third number ends at the carriage return, which ReadNumber takes off too, so only the
    // line feed is left to check.
    if (!ReadNumber(record, style, ' ') || !ReadNumber(record, titleSize, ' ') ||
        !ReadNumber(record, textSize, '\r'))
      return std::nullopt;
    if (record.empty() || record[0] != '\n') return std::nullopt;
    record.remove_prefix(1);
    if (record.size() < titleSize + textSize + 2 || record.substr(titleSize + textSize, 2) != "\r\n")
      return std::nullopt;
    // The record holds the title before the text, while ShownMessage is filled with the text
    // first.
    messages.push_back({std::string(record.substr(titleSize, textSize)), static_cast<int>(style),
                        std::string(record.substr(0, titleSize))});
    record.remove_prefix(titleSize + textSize + 2);
  }
  return messages;
}

}  // namespace bnx
