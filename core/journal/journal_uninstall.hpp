#pragma once

#include <string>
#include <vector>

#include "core/game_files/ledger.hpp"
#include "core/journal/journal.hpp"

// An uninstall that gives the game folder back: the files an install made are deleted and the files it
// replaced get their old bytes back, where they still hold the install's bytes, and the folders it made
// go when empty. Whole or nothing: the files are first moved aside into the journal's trash, then the
// table and the ledger are written, and only then is the trash emptied.
namespace bnx {

// One file's fate in an uninstall.
struct FileRestore {
  enum class Action { kDelete, kPutBack, kHandOver, kKeep, kNone } action = Action::kNone;
  std::size_t index = 0;  // in the entry's files
  std::string heir;       // kHandOver: the item whose entry takes the file's history over
  std::string original;   // kKeep: where the game's own file it replaced is kept, below the game folder
};

// What an uninstall of the item in `entry` does with its file `index`, which now holds bytes of the
// digest `now` (none when no file is there): `others` are the journal's entries, of which a later item
// may have taken the file over.
FileRestore PlannedFate(const JournalEntry& entry, std::size_t index, std::vector<JournalEntry>& others,
                        const std::optional<Digest>& now);

// The uninstall of an item whose journal entry matches its ledger record.
class JournalUninstall {
 public:
  // The entry of `name` when it is installed and holds exactly the lines `recorded` of the ledger's
  // record; none otherwise (the item then uninstalls without touching its files).
  static std::optional<JournalUninstall> For(Journal& journal, const std::string& name,
                                             const std::vector<std::string>& recorded);

  // Decides each file's fate and moves the files that go into the trash, recorded durably first.
  // A failure raises RuntimeError with everything moved back.
  void Stage();
  // Moves everything back after a later failure (the table or the ledger could not be written).
  void Unstage();
  // After the table and the ledger are written: empties the trash, removes the folders, hands files
  // over to later items, drops the entry. Failures leave the entry for the next start to finish.
  void Finish();

  // How many files the entry holds, for the progress.
  std::size_t FileCount() const { return entry_.files.size(); }

  // The files kept because they changed since the install, below the game folder.
  std::vector<std::string> Kept() const;
  // Where the game's own files that kept files had replaced are kept instead (OriginalsFolder), below
  // the game folder.
  std::vector<std::string> SavedOriginals() const;

 private:
  JournalUninstall(Journal& journal, JournalEntry entry) : journal_(&journal), entry_(std::move(entry)) {}
  // Chooses the folders the install made that hold nothing but files to delete: each goes into the
  // trash in one move rather than file by file.
  void MoveWholeFolders();
  // Flushes what Stage changed, before the table's and the ledger's writes commit it.
  void MakeStagingDurable();

  Journal* journal_;
  JournalEntry entry_;
  std::vector<FileRestore> fates_;
};

// Puts back the staging of an entry left uninstalling (the moves into the trash), or finishes it, as the
// ledger says; for recovery. Raises RuntimeError when something cannot be moved.
void UnstageEntry(Journal& journal, const JournalEntry& entry);
void FinishEntry(Journal& journal, const JournalEntry& entry);

// The line added to the uninstall message when files were kept: how many, naming up to three.
std::string KeptFilesLine(const std::vector<std::string>& kept);
// The line added after it when the game's own files that they had replaced were saved: where.
std::string SavedOriginalsLine(const std::vector<std::string>& saved);

}  // namespace bnx
