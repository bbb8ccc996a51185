#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/forwarding_window.hpp"
#include "core/journal/copy_plan.hpp"
#include "core/journal/copy_progress.hpp"
#include "core/journal/journal.hpp"
#include "core/run/session.hpp"
#include "core/window_ops.hpp"

// An install's changes to the game folder, journaled so that it is whole or nothing: the plan is
// recorded (and every file it replaces backed up) durably before the first change, each copy's digest
// is noted as it is made, and any failure before the install is done puts back what it had changed.
namespace bnx {

// A copy or listing of the script that failed: the copy error report names the line.
struct CopyFailed {
  ScriptLine line;
  std::string reason;  // as CopyFailureReason gives it
};

// What putting an install back did not manage; empty when the folder is as it was.
struct RollBackResult {
  std::vector<std::string> unrestored;  // paths below the game folder that could not be put back
};

// What an install will write into the table and the ledger: the entry text and the digests of the
// table before and after and of the ledger after, which tell the next start how far a cut-short
// install got.
struct PlannedWrites {
  std::string entry;
  Digest ledgerAfter, tableBefore, tableAfter;
};

// Completes the entry of an install whose table and ledger writes are done: the digests of copies it
// had not recorded yet are those of the files now, and the item's earlier entry, whose record an older
// installer dropped, hands over the history of the files that still hold its bytes, so that an
// uninstall gives back the game's own files. Writes it as installed and drops the earlier entry.
void CompleteEntry(Journal& journal, JournalEntry& entry);

// Puts back the files and folders the install in `entry` changed: files it made and that still hold its
// bytes are deleted, replaced ones get their backups back, folders it made go when empty. A file whose
// bytes are neither the install's nor the old ones is kept. Drops the entry when everything was put back;
// raises nothing.
RollBackResult RollBackFiles(Journal& journal, const JournalEntry& entry);

class InstallJournal {
 public:
  InstallJournal(Session& session, const std::string& gameFolder, std::string name, int itemType);

  // Records the steps and the planned writes, and backs up every file the steps replace, all durably,
  // before anything is changed. A destination that cannot be looked at raises CopyFailed, with nothing
  // changed.
  void Begin(const std::vector<ScriptStep>& steps, const PlannedWrites& writes);
  // Carries the steps out in order, then makes every copy and folder durable; a failed copy or listing
  // raises CopyFailed, a folder that cannot be made or a flush that fails RuntimeError. With a progress,
  // each copy is counted, and a cancel asked for between copies raises InstallCancelled.
  void CarryOut(const std::vector<ScriptStep>& steps, CopyProgress* progress = nullptr);
  // Records, durably, that the table and the ledger will get other writes than first planned.
  void Replanned(const PlannedWrites& writes);
  // The install is done: the entry says so. A failure here leaves the entry for the next start to finish.
  void Installed();
  // Puts back everything the install changed so far, once; afterwards the journal does nothing more.
  void RollBack();

  bool Active() const { return active_; }
  const RollBackResult& RolledBack() const { return rolledBack_; }

 private:
  static std::string Folded(std::string path);
  void MakeCopiesDurable(const std::vector<ScriptStep>& steps);
  void Plan(const PlannedWrites& writes);
  // The file planned for `destination`, as JournalEntry::FileAt finds it, without a search.
  JournalFile* Find(const std::string& destination);

  Session& session_;
  Journal journal_;
  JournalEntry entry_;
  std::unordered_map<std::string, std::size_t> index_;  // folded path -> index in entry_.files
  bool active_ = false;
  RollBackResult rolledBack_;
};

// The session's window with one change: before it shows an error, the install is put back, so that the
// player reads the message with the game folder as it was.
class RollBackFirstWindow final : public ForwardingWindow {
 public:
  RollBackFirstWindow(WindowOps& window, InstallJournal& journal)
      : ForwardingWindow(window), journal_(journal) {}

  void MessageBox(const std::string& text, int style, const std::string& title) override;

 private:
  InstallJournal& journal_;
};

}  // namespace bnx
