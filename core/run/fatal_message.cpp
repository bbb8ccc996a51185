#include "core/run/fatal_message.hpp"

#include "core/errors.hpp"
#include "core/window_ops.hpp"

namespace bnx {

void ShowErrorAndEnd(Session& session, const std::string& text, Verdict verdict) {
  session.report.verdict = verdict;
  session.window.MessageBox(text, kMsgCritical, kErrorTitle);
  session.window.EndProgram();
  // EndProgram never returns; a virtual call does not tell the compiler so.
  throw ProgramEnded{};
}

}  // namespace bnx
