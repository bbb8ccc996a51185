/*
 * Finds out whether a command can write its paths with the player's rights and, if not, hands the
 * whole command to an elevated run. The access checks all come first, then at most one run, whose
 * outcome decides between a message with a return to the window and showing the run's messages
 * before the program ends.
 */
#include "core/commands/elevation.hpp"

#include "core/run/fatal_message.hpp"
#include "core/run/session.hpp"

namespace bnx {
namespace {

// The folder that holds the package folder: the package folder's path without its last name.
std::string PackageOwner(const std::string& filesPath) {
  // Either slash counts, so "C:\Pack\files" gives "C:\Pack"; a bare name lies in the current
  // folder.
  const std::size_t separator = filesPath.find_last_of("\\/");
  return separator == std::string::npos ? std::string(".") : filesPath.substr(0, separator);
}

}  // namespace

std::string RefusedText(const std::string& path) {
  return "Only an administrator may change the game folder here:\r\n" + path +
         "\r\nWindows did not give the installer an administrator's rights, so nothing was changed. Try "
         "again and allow it, or ask an administrator to run the installer.";
}

std::string ElevationFailedText(const std::string& failure) {
  return "The installer could not be run with an administrator's rights: " + failure +
         "\r\nCheck the game folder before you try again.";
}

bool RunElevatedIfNeeded(Session& session, const std::vector<std::string>& writes, const std::string& command,
                         const std::string& gameFolder) {
  std::optional<std::string> denied;
  // The loop goes on after a path that needs rights, because a later one may be refused outright,
  // which no elevated run should be started for. Only the first denied path is kept, for the
  // message.
  for (const std::string& path : writes) {
    const WriteAccess access = session.fs.CheckWriteAccess(path);
    if (access.kind == WriteAccess::Kind::kRefused) ShowErrorAndEnd(session, access.reason);
    if (access.kind == WriteAccess::Kind::kNeedsRights && !denied) denied = path;
  }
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
  // The elevated run has carried out the command itself, so this process only repeats its messages
  // in order and ends; going on would do the work twice.
  for (const ShownMessage& message : run.messages)
    session.window.MessageBox(message.text, message.style, message.title);
  session.window.EndProgram();
  return true;  // not reached: EndProgram does not return
}

}  // namespace bnx
