/*
 * Ends a command that the player cancelled. CancelledText picks the words by whether anything is
 * left unrestored, and ReportCancelled puts them in a plain or an error box, then ends the program
 * with the cancelled verdict.
 */
#include "core/commands/cancel_message.hpp"

#include "core/commands/result_message.hpp"
#include "core/errors.hpp"
#include "core/run/action.hpp"
#include "core/run/fatal_message.hpp"
#include "core/text/text_lines.hpp"
#include "core/window_ops.hpp"

namespace bnx {

std::string CancelledText(const std::string& name, int action, const std::vector<std::string>& unrestored) {
  // Any action other than kActionInstall is worded as an uninstall.
  std::string text =
      (action == kActionInstall ? "The install of '" : "The uninstall of '") + name + "' was cancelled";
  if (unrestored.empty()) return text + ": the game folder is as it was before.";
  text += ", but these files and folders of the game folder could not be put back:";
  for (const std::string& path : unrestored) text.append(kCrLf).append(path);
  return text;
}

void ReportCancelled(Session& session, int action, const std::vector<std::string>& unrestored) {
  const std::string text = CancelledText(session.window.Name(), action, unrestored);
  if (!unrestored.empty()) ShowErrorAndEnd(session, text, Verdict::kCancelled);
  // Set ahead of EndProgram, which does not return, so a later assignment would never happen.
  session.report.verdict = Verdict::kCancelled;
  session.window.MessageBox(text, kMsgOk, SuccessTitle(action));
  session.window.EndProgram();
  throw ProgramEnded{};  // EndProgram never returns; a virtual call does not tell the compiler so.
}

}  // namespace bnx
