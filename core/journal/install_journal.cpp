#include "core/journal/install_journal.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/errors.hpp"

namespace bnx {
namespace {

// The file the install wrote is still there with the install's bytes; a file of unknown bytes counts
// when the install had not recorded them yet: under the game folder's lock, only this install can have
// written it since its plan was recorded.
bool HoldsWritten(const std::optional<Digest>& now, const JournalFile& file) {
  return now && (!file.written || *now == *file.written);
}

// Puts back one file; false when it could not be.
bool PutBack(Journal& journal, const JournalFile& file) {
  FileSystem& fs = journal.Files();
  const std::string path = InGame(journal.GameFolder(), file.path);
  try {
    const std::optional<Digest> now = fs.DigestFile(path);
    if (!file.existed) {
      if (HoldsWritten(now, file)) fs.DeleteFile(path);
      return true;
    }
    if (now && *now == *file.before) return true;
    // Neither the old bytes nor the install's: changed by someone else since, so kept.
    if (now && file.written && *now != *file.written) return true;
    // The install's copy goes first: it is read-only when its package file was, and no copy is made over
    // a read-only file. The backup stays until the entry goes, so a copy that fails now is made later.
    if (now) fs.DeleteFile(path);
    fs.CopyFile(BackupPath(journal.GameFolder(), *file.before), path);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace

RollBackResult RollBackFiles(Journal& journal, const JournalEntry& entry) {
  RollBackResult result;
  FileSystem& fs = journal.Files();
  for (auto file = entry.files.rbegin(); file != entry.files.rend(); ++file) {
    if (!PutBack(journal, *file)) result.unrestored.push_back(file->path);
  }
  for (auto folder = entry.folders.rbegin(); folder != entry.folders.rend(); ++folder) {
    try {
      fs.RemoveFolder(InGame(journal.GameFolder(), *folder));
    } catch (const RuntimeError&) {
      result.unrestored.push_back(*folder);
    }
  }
  // A write cut short leaves its temporary file beside its target.
  std::vector<std::string> folders = {journal.GameFolder() + "\\Data", JournalFolder(journal.GameFolder()),
                                      BackupsFolder(journal.GameFolder())};
  for (const JournalFile& file : entry.files) {
    const std::size_t slash = file.path.find_last_of('\\');
    folders.push_back(slash == std::string::npos ? journal.GameFolder()
                                                 : InGame(journal.GameFolder(), file.path.substr(0, slash)));
  }
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const std::string& folder : folders) {
    try {
      fs.RemoveStaleTemporaries(folder);
    } catch (const RuntimeError&) {
    }
  }
  try {
    // What was put back is durable before the entry that protects it goes: the files given their
    // backups' bytes, and the names deleted and removed in their folders.
    std::vector<std::string> durable = folders;
    for (const JournalFile& file : entry.files) {
      if (file.existed) durable.push_back(InGame(journal.GameFolder(), file.path));
    }
    for (const std::string& folder : entry.folders) {
      const std::size_t slash = folder.find_last_of('\\');
      durable.push_back(slash == std::string::npos ? journal.GameFolder()
                                                   : InGame(journal.GameFolder(), folder.substr(0, slash)));
    }
    fs.FlushFiles(durable);
  } catch (const RuntimeError&) {
    result.unrestored.push_back(JournalFolder(journal.GameFolder()).substr(journal.GameFolder().size() + 1));
  }
  if (result.unrestored.empty()) {
    try {
      // The entry this install superseded goes back into its place.
      const std::string earlier = EarlierEntryPath(journal.GameFolder(), entry.name);
      if (fs.IsOrdinaryFile(earlier)) {
        fs.MoveFile(earlier, EntryPath(journal.GameFolder(), entry.name));
        journal.Tidy();
      } else {
        journal.Drop(entry.name);
      }
    } catch (const RuntimeError&) {
      // The entry stays; putting it back again at the next start finds nothing left to do.
    }
  }
  return result;
}

InstallJournal::InstallJournal(Session& session, const std::string& gameFolder, std::string name,
                               int itemType)
    : session_(session), journal_(session.fs, gameFolder) {
  entry_.name = std::move(name);
  entry_.itemType = itemType;
}

void InstallJournal::Plan(const PlannedWrites& writes) {
  entry_.entry = writes.entry;
  entry_.ledgerAfter = writes.ledgerAfter;
  entry_.tableBefore = writes.tableBefore;
  entry_.tableAfter = writes.tableAfter;
}

void InstallJournal::Begin(const std::vector<ScriptStep>& steps, const PlannedWrites& writes) {
  FileSystem& fs = journal_.Files();
  Plan(writes);
  for (const ScriptStep& step : steps) {
    if (step.makesFolder) entry_.folders.push_back(step.destination);
  }
  // Nothing can be below a folder that the install is to make: its files need no look.
  std::unordered_set<std::string> madeFolders;
  for (const ScriptStep& step : steps) {
    if (step.makesFolder) madeFolders.insert(Folded(step.destination));
  }
  for (const ScriptStep& step : steps) {
    for (const std::string& destination : step.Destinations()) {
      if (Find(destination)) continue;
      JournalFile file;
      file.path = destination;
      const std::size_t slash = destination.find_last_of('\\');
      const bool inMadeFolder =
          slash != std::string::npos && madeFolders.count(Folded(destination.substr(0, slash))) != 0;
      try {
        if (!inMadeFolder) file.before = fs.DigestFile(InGame(journal_.GameFolder(), destination));
      } catch (const RuntimeError& error) {
        // A destination that cannot even be looked at (a name too long) cannot be copied to either.
        throw CopyFailed{step.line, CopyFailureReason(error)};
      }
      file.existed = file.before.has_value();
      index_.emplace(Folded(destination), entry_.files.size());
      entry_.files.push_back(std::move(file));
    }
  }
  active_ = true;
  journal_.MakeFolders();
  // An earlier entry of the item, whose record an older installer has dropped since, waits aside until
  // this install is done, and goes back into its place if the install is put back.
  const std::string entryPath = EntryPath(journal_.GameFolder(), entry_.name);
  if (fs.IsOrdinaryFile(entryPath)) {
    fs.MoveFile(entryPath, EarlierEntryPath(journal_.GameFolder(), entry_.name));
    fs.FlushFolder(JournalFolder(journal_.GameFolder()));
  }
  bool backedUp = false;
  for (const JournalFile& file : entry_.files) {
    if (!file.before) continue;
    const std::string backup = BackupPath(journal_.GameFolder(), *file.before);
    if (!backedUp) journal_.MakeBackupsFolder();
    if (fs.DigestFile(backup) != file.before) {
      fs.CopyFileDurably(InGame(journal_.GameFolder(), file.path), backup);
      backedUp = true;
    }
  }
  if (backedUp) fs.FlushFolder(BackupsFolder(journal_.GameFolder()));
  journal_.Write(entry_);
}

std::string InstallJournal::Folded(std::string path) {
  for (char& c : path) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return path;
}

JournalFile* InstallJournal::Find(const std::string& destination) {
  const auto at = index_.find(Folded(destination));
  return at == index_.end() ? nullptr : &entry_.files[at->second];
}

void InstallJournal::CarryOut(const std::vector<ScriptStep>& steps, CopyProgress* progress) {
  FileSystem& fs = session_.fs;
  // A folder's files go in slices, so that the player sees them go and may cancel between two; without a
  // progress, in one call. A slice is large enough that the work a platform shares between the copies of
  // one call (the target folder's listing) stays small beside the copies.
  constexpr std::size_t kSliceFiles = 256;
  constexpr std::uint64_t kSliceBytes = std::uint64_t{4} << 20;
  for (std::size_t at = 0; at < steps.size(); ++at) {
    const ScriptStep& step = steps[at];
    if (progress) progress->StopIfCancelled();
    if (step.kind == LineKind::kFile) {
      try {
        const Digest digest = fs.CopyFileWithDigest(step.from, step.to);
        Find(step.destination)->written = digest;
      } catch (const RuntimeError& error) {
        throw CopyFailed{step.line, CopyFailureReason(error)};
      }
      if (progress) progress->Copied(1, progress->SizeOf(at, 0));
      continue;
    }
    // A folder that cannot be made is no copy failure: its RuntimeError goes to the platform's report.
    if (!fs.Exists(step.to)) fs.CreateFolder(step.to);
    const std::vector<std::string> destinations = step.Destinations();
    // An empty folder's listing still makes one call, as it always did.
    for (std::size_t first = 0; first == 0 || first < step.names.size();) {
      std::size_t last = step.names.size();
      std::uint64_t bytes = 0;
      if (progress && !step.names.empty()) {
        if (first != 0) progress->StopIfCancelled();
        last = first;
        do bytes += progress->SizeOf(at, last++);
        while (last < step.names.size() && last - first < kSliceFiles && bytes < kSliceBytes);
      }
      const bool whole = first == 0 && last == step.names.size();
      const std::vector<std::string> slice =
          whole ? std::vector<std::string>{}
                : std::vector<std::string>(step.names.begin() + first, step.names.begin() + last);
      try {
        const std::vector<Digest> digests =
            fs.CopyFilesWithDigests(step.from, whole ? step.names : slice, step.to);
        for (std::size_t i = 0; i < digests.size(); ++i) {
          Find(destinations[first + i])->written = digests[i];
        }
      } catch (const RuntimeError& error) {
        throw CopyFailed{step.line, CopyFailureReason(error)};
      }
      if (progress) progress->Copied(last - first, bytes);
      if (last == 0) break;
      first = last;
    }
  }
  MakeCopiesDurable(steps);
}

void InstallJournal::MakeCopiesDurable(const std::vector<ScriptStep>& steps) {
  // The ledger's write commits the copies: each copy's bytes, the folder that names it and the folder
  // above each folder made, all flushed in one go before it.
  std::vector<std::string> paths;
  std::unordered_set<std::string> folders;
  auto folderOf = [&](const std::string& path) {
    const std::string folder = path.substr(0, path.find_last_of('\\'));
    if (folders.insert(Folded(folder)).second) paths.push_back(folder);
  };
  for (const ScriptStep& step : steps) {
    if (step.kind == LineKind::kFile) {
      paths.push_back(step.to);
      folderOf(step.to);
      continue;
    }
    if (step.makesFolder) folderOf(step.to);
    if (!step.names.empty() && folders.insert(Folded(step.to)).second) paths.push_back(step.to);
    for (const std::string& name : step.names) paths.push_back(step.to + "\\" + name);
  }
  session_.fs.FlushFiles(paths);
}

void InstallJournal::Replanned(const PlannedWrites& writes) {
  Plan(writes);
  journal_.Write(entry_);
}

namespace {

// Takes over from the item's earlier entry the history of the files that still hold its bytes.
void TakeOver(FileSystem& fs, const std::string& gameFolder, JournalEntry& entry,
              const JournalEntry& earlier) {
  for (const JournalFile& theirs : earlier.files) {
    if (!theirs.written) continue;
    std::optional<Digest> original = theirs.RestoresFile() ? theirs.OriginalBackup() : std::nullopt;
    if (JournalFile* mine = entry.FileAt(theirs.path)) {
      // It held the earlier install's bytes when this one began: an uninstall gives back what was
      // there before both.
      if (mine->before && *mine->before == *theirs.written) mine->origin.emplace(original);
      continue;
    }
    // Left by the earlier install and not written again: still this item's, as long as it holds those
    // bytes.
    if (fs.DigestFile(InGame(gameFolder, theirs.path)) != theirs.written) continue;
    JournalFile carried;
    carried.path = theirs.path;
    carried.existed = true;
    carried.before = theirs.written;
    carried.written = theirs.written;
    carried.origin.emplace(original);
    entry.files.push_back(std::move(carried));
  }
  for (auto folder = earlier.folders.rbegin(); folder != earlier.folders.rend(); ++folder) {
    const std::string path = InGame(gameFolder, *folder);
    bool known = false;
    for (const std::string& mine : entry.folders) known = known || SamePath(mine, *folder);
    if (!known && fs.IsFolder(path) && !fs.ListEntries(path).empty())
      entry.folders.insert(entry.folders.begin(), *folder);
  }
}

}  // namespace

void CompleteEntry(Journal& journal, JournalEntry& entry) {
  FileSystem& fs = journal.Files();
  for (JournalFile& file : entry.files) {
    if (!file.written) file.written = fs.DigestFile(InGame(journal.GameFolder(), file.path));
  }
  const std::string earlierPath = EarlierEntryPath(journal.GameFolder(), entry.name);
  const bool waiting = fs.IsOrdinaryFile(earlierPath);
  std::optional<JournalEntry> earlier;
  if (waiting) earlier = ParseJournal(fs.ReadFile(earlierPath));
  if (earlier) TakeOver(fs, journal.GameFolder(), entry, *earlier);
  entry.state = JournalEntry::State::kInstalled;
  journal.Write(entry);
  if (waiting) fs.DeleteFile(earlierPath);
}

void InstallJournal::Installed() {
  active_ = false;
  try {
    CompleteEntry(journal_, entry_);
  } catch (const RuntimeError&) {
    // The table and the ledger hold the item: the next start finds the entry unfinished, sees the
    // ledger as this install wrote it and completes the entry.
  }
}

void InstallJournal::RollBack() {
  if (!active_) return;
  active_ = false;
  rolledBack_ = RollBackFiles(journal_, entry_);
}

void RollBackFirstWindow::MessageBox(const std::string& text, int style, const std::string& title) {
  if (style == kMsgCritical) journal_.RollBack();
  ForwardingWindow::MessageBox(text, style, title);
}

}  // namespace bnx
