/*
 * Turns the verdict of a command into its exit code, where only a cancel or a plain failure
 * depends on leftChanged.
 */
#include "core/run/command_outcome.hpp"

namespace bnx {

int ExitCodeOf(Verdict verdict, bool leftChanged) {
  switch (verdict) {
    case Verdict::kDone:
      return kExitDone;
    case Verdict::kPackageFault:
      return kExitPackageFault;
    case Verdict::kNoGameFolder:
    case Verdict::kNotInstalled:
    case Verdict::kAlreadyInstalled:
      return kExitNotApplicable;
    case Verdict::kBusy:
      return kExitBusy;
    case Verdict::kNotWhole:
      return kExitNotWhole;
    case Verdict::kCancelled:
      return leftChanged ? kExitFailedChanged : kExitCancelled;
    // Leaves the switch for the return below, which also answers for a value outside the
    // enumeration.
    case Verdict::kFailed:
      break;
  }
  return leftChanged ? kExitFailedChanged : kExitFailedUnchanged;
}

}  // namespace bnx
