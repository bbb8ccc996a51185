#include "core/journal/journal_recovery.hpp"

#include <chrono>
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

}  // namespace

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
  bool cutShort = false;
  for (const JournalEntry& entry : entries) {
    cutShort = cutShort || entry.state != JournalEntry::State::kInstalled;
    try {
      switch (entry.state) {
        case JournalEntry::State::kInstalled:
          continue;
        case JournalEntry::State::kCopying: {
          if (LedgerWrittenBy(fs, gameFolder, entry) && FinishInstall(journal, entry)) continue;
          const RollBackResult result = RollBackFiles(journal, entry);
          unrestored.insert(unrestored.end(), result.unrestored.begin(), result.unrestored.end());
          continue;
        }
        case JournalEntry::State::kUninstalling:
          if (LedgerHoldsEntry(fs, gameFolder, entry)) {
            UnstageEntry(journal, entry);
          } else {
            FinishEntry(journal, entry);
          }
          continue;
      }
    } catch (const RuntimeError&) {
      unrestored.push_back(JournalFolder(gameFolder).substr(gameFolder.size() + 1));
    }
  }
  try {
    // The journal's own writes that were cut short with their run.
    for (const std::string& folder :
         {JournalFolder(gameFolder), BackupsFolder(gameFolder), TrashFolder(gameFolder)}) {
      if (cutShort && fs.IsFolder(folder)) journal.Files().RemoveStaleTemporaries(folder);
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
