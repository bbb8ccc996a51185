#pragma once

// How a command ended, as the core reports it to a front-end that has more to say than a message box:
// the command line turns it into its exit code.
namespace bnx {

enum class Verdict {
  kDone,              // finished, or still running
  kPackageFault,      // the package cannot be installed as it is: Config.dat, a tag, the copy script
  kNoGameFolder,      // the folder is no game folder
  kNotInstalled,      // the item has no record in the folder's ledger
  kAlreadyInstalled,  // the item already has a record in the folder's ledger
  kBusy,              // another installer is at work on the folder
  kNotWhole,   // --verify: an installed item's file, backup, table entry or record is changed or missing
  kCancelled,  // the player cancelled it; whether the folder is as it was is told by what was changed
  kFailed,     // anything else; whether the folder is as it was is told by what was changed
};

// What the core tells of the last command beyond its messages.
struct CommandReport {
  Verdict verdict = Verdict::kDone;
  int id = 0;  // the id an install gave the item, once it is written
};

// The exit codes of the command line.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitPackageFault = 2;
inline constexpr int kExitNotApplicable = 3;  // no game folder, or not installed / already installed
inline constexpr int kExitBusy = 4;
inline constexpr int kExitFailedUnchanged = 5;  // failed; the game folder is as it was
inline constexpr int kExitFailedChanged = 6;    // failed; the game folder could not be put back entirely
inline constexpr int kExitNotWhole = 7;         // --verify: something an item installed is changed or missing
inline constexpr int kExitCancelled = 8;        // cancelled (Ctrl+C); the game folder is as it was

// The exit code of a command that ended with `verdict`; a failure or a cancel leaves the folder as it was
// unless `leftChanged`, which makes either kExitFailedChanged.
int ExitCodeOf(Verdict verdict, bool leftChanged);

}  // namespace bnx
