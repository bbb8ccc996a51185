#include "core/journal/journal_recovery.hpp"

#include <chrono>
#include <map>
#include <memory>

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/journal/install_journal.hpp"
#include "core/journal/journal.hpp"
#include "core/journal/journal_uninstall.hpp"
#include "core/text/spliced_text.hpp"

namespace bnx {
namespace {

std::optional<Digest> DigestOrNone(FileSystem& fs, const std::string& path) {
  try {
    return fs.DigestFile(path);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// The ledger is as the entry's install wrote it.
bool LedgerWrittenBy(FileSystem& fs, const std::string& gameFolder, const JournalEntry& entry) {
  return entry.ledgerAfter && DigestOrNone(fs, LedgerPath(gameFolder)) == entry.ledgerAfter;
}

// The ledger holds the entry's record: the first record of its name holds exactly its entry's lines.
bool LedgerHoldsEntry(FileSystem& fs, const std::string& gameFolder, const JournalEntry& entry) {
  try {
    const std::string ledgerPath = LedgerPath(gameFolder);
    if (!fs.DigestFile(ledgerPath)) return false;
    const std::unique_ptr<FileView> ledger = fs.ViewFile(ledgerPath);
    const std::optional<RecordRemoval> removal = RemoveRecord(ledger->Bytes(), entry.name);
    return removal && removal->recorded == RecordedLines(entry.entry);
  } catch (const RuntimeError&) {
    return false;
  }
}

// An install cut short after its ledger write: the table gets its entry when it is still as it was.
bool FinishInstall(Journal& journal, JournalEntry entry) {
  FileSystem& fs = journal.Files();
  const std::string tablePath = TablePath(journal.GameFolder());
  const std::optional<Digest> table = DigestOrNone(fs, tablePath);
  if (table && entry.tableBefore && *table == *entry.tableBefore) {
    const std::unique_ptr<FileView> view = fs.ViewFile(tablePath);
    const std::optional<SplicedText> text = TableWithEntry(view->Bytes(), entry.itemType, entry.entry);
    if (!text) return false;
    // What the install would have written, or nothing: another table is left to the player.
    if (entry.tableAfter && DigestOfPieces(text->Pieces()) == *entry.tableAfter) {
      fs.PrepareWrite(tablePath, text->Pieces())->Commit();
    }
  }
  CompleteEntry(journal, entry);
  return true;
}

// The table holds every line of the entry's record, as often as the record holds it: the uninstall had
// not written the table yet.
bool TableHoldsEntry(FileSystem& fs, const std::string& gameFolder, const JournalEntry& entry) {
  const std::unique_ptr<FileView> table = fs.ViewFile(TablePath(gameFolder));
  std::map<std::string, int, std::less<>> left;
  for (const std::string& line : RecordedLines(entry.entry)) ++left[line];
  for (const std::string_view line : TableLines(table->Bytes())) {
    const auto it = left.find(line);
    if (it != left.end() && it->second > 0 && --it->second == 0) left.erase(it);
  }
  return left.empty();
}

// An uninstall cut short between the table's write and the ledger's: the ledger loses the record as the
// uninstall would have written it, so that no record stays without its table lines.
void FinishUninstall(Journal& journal, const JournalEntry& entry) {
  FileSystem& fs = journal.Files();
  const std::string ledgerPath = LedgerPath(journal.GameFolder());
  {
    const std::unique_ptr<FileView> ledger = fs.ViewFile(ledgerPath);
    const std::optional<RecordRemoval> removal = RemoveRecord(ledger->Bytes(), entry.name);
    if (removal) fs.PrepareWrite(ledgerPath, removal->ledger.Pieces())->Commit();
  }
  FinishEntry(journal, entry);
}

enum class Step { kNone, kRollBack, kFinishInstall, kUnstage, kFinishEntry, kFinishUninstall };

// What recovery does with the entry, as the ledger and the table say how far its run got.
Step StepFor(FileSystem& fs, const std::string& gameFolder, const JournalEntry& entry) {
  switch (entry.state) {
    case JournalEntry::State::kInstalled:
      return Step::kNone;
    case JournalEntry::State::kCopying:
      return LedgerWrittenBy(fs, gameFolder, entry) ? Step::kFinishInstall : Step::kRollBack;
    case JournalEntry::State::kUninstalling:
      if (!LedgerHoldsEntry(fs, gameFolder, entry)) return Step::kFinishEntry;
      return TableHoldsEntry(fs, gameFolder, entry) ? Step::kUnstage : Step::kFinishUninstall;
  }
  return Step::kNone;
}

}  // namespace

std::vector<PendingRecovery> PendingRecoveries(FileSystem& fs, const std::string& gameFolder) {
  std::vector<PendingRecovery> pending;
  try {
    if (!fs.IsFolder(JournalFolder(gameFolder))) return pending;
    for (const JournalEntry& entry : Journal(fs, gameFolder).ReadAll()) {
      const Step step = StepFor(fs, gameFolder, entry);
      if (step == Step::kNone) continue;
      pending.push_back(
          {entry.name, entry.state == JournalEntry::State::kCopying,
           step == Step::kFinishInstall || step == Step::kFinishEntry || step == Step::kFinishUninstall});
    }
  } catch (const RuntimeError&) {
  }
  return pending;
}

std::vector<std::string> RecoverGameFolder(FileSystem& fs, const std::string& gameFolder) {
  std::vector<std::string> unrestored;
  Journal journal(fs, gameFolder);
  std::vector<JournalEntry> entries;
  try {
    if (!fs.IsFolder(JournalFolder(gameFolder))) return unrestored;
    entries = journal.ReadAll();
  } catch (const RuntimeError&) {
    return unrestored;
  }
  for (const JournalEntry& entry : entries) {
    try {
      switch (StepFor(fs, gameFolder, entry)) {
        case Step::kNone:
          continue;
        case Step::kFinishInstall:
          if (FinishInstall(journal, entry)) continue;
          [[fallthrough]];
        case Step::kRollBack: {
          const RollBackResult result = RollBackFiles(journal, entry);
          unrestored.insert(unrestored.end(), result.unrestored.begin(), result.unrestored.end());
          continue;
        }
        case Step::kUnstage:
          UnstageEntry(journal, entry);
          continue;
        case Step::kFinishEntry:
          FinishEntry(journal, entry);
          continue;
        case Step::kFinishUninstall:
          FinishUninstall(journal, entry);
          continue;
      }
    } catch (const RuntimeError&) {
      unrestored.push_back(JournalFolder(gameFolder).substr(gameFolder.size() + 1));
    }
  }
  try {
    // The journal's own writes that were cut short with their run, whatever the state of its entries: a
    // run killed while it wrote an entry, a backup or a completed entry leaves its temporary there.
    for (const std::string& folder :
         {JournalFolder(gameFolder), BackupsFolder(gameFolder), TrashFolder(gameFolder)}) {
      if (fs.IsFolder(folder)) journal.Files().RemoveStaleTemporaries(folder);
    }
    journal.Tidy();
  } catch (const RuntimeError&) {
  }
  return unrestored;
}

void RecoverAtStart(Session& session, const std::string& gameFolder) {
  try {
    if (gameFolder.empty() || !session.fs.IsFolder(JournalFolder(gameFolder))) return;
    // A lock file that a link leads out of the game folder is not created there.
    if (!session.fs.LiesInside(LockPath(gameFolder), gameFolder)) return;
    const std::unique_ptr<FileLock> lock = session.fs.TryLockFile(LockPath(gameFolder));
    if (!lock) return;
    RecoverGameFolder(session.fs, gameFolder);
  } catch (const RuntimeError&) {
  }
}

bool HasUnfinishedEntry(FileSystem& fs, const std::string& gameFolder) {
  try {
    if (!fs.IsFolder(JournalFolder(gameFolder))) return false;
    for (const JournalEntry& entry : Journal(fs, gameFolder).ReadAll()) {
      if (entry.state != JournalEntry::State::kInstalled) return true;
    }
  } catch (const RuntimeError&) {
    return true;
  }
  return false;
}

}  // namespace bnx
