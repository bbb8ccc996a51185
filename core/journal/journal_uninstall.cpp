#include "core/journal/journal_uninstall.hpp"

#include <functional>
#include <unordered_set>

#include "core/errors.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

std::string TrashPath(Journal& journal, const std::string& trash) {
  return TrashFolder(journal.GameFolder()) + "\\" + trash;
}

// The later item's entry that replaced the file `file` of `entry` at its path: the backup it would put
// back holds the bytes `entry` wrote there. Null when there is none.
JournalEntry* HeirOf(std::vector<JournalEntry>& entries, const JournalEntry& entry, const JournalFile& file) {
  if (!file.written) return nullptr;
  for (JournalEntry& other : entries) {
    if (other.name == entry.name || other.state != JournalEntry::State::kInstalled) continue;
    const JournalFile* theirs = other.FileAt(file.path);
    if (theirs && theirs->RestoresFile() && theirs->OriginalBackup() == file.written) return &other;
  }
  return nullptr;
}

}  // namespace

FileRestore PlannedFate(const JournalEntry& entry, std::size_t index, std::vector<JournalEntry>& others,
                        const std::optional<Digest>& now) {
  const JournalFile& file = entry.files[index];
  FileRestore fate;
  fate.index = index;
  if (now && file.written && *now == *file.written) {
    fate.action = file.RestoresFile() ? FileRestore::Action::kPutBack : FileRestore::Action::kDelete;
  } else if (const JournalEntry* heir = HeirOf(others, entry, file)) {
    fate.action = FileRestore::Action::kHandOver;
    fate.heir = heir->name;
  } else if (now) {
    fate.action = FileRestore::Action::kKeep;
  }
  return fate;
}

std::optional<JournalUninstall> JournalUninstall::For(Journal& journal, const std::string& name,
                                                      const std::vector<std::string>& recorded) {
  std::optional<JournalEntry> entry;
  try {
    entry = journal.Read(name);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  if (!entry || entry->state != JournalEntry::State::kInstalled || RecordedLines(entry->entry) != recorded) {
    return std::nullopt;
  }
  return JournalUninstall(journal, std::move(*entry));
}

void JournalUninstall::Stage() {
  FileSystem& fs = journal_->Files();
  std::vector<JournalEntry> others = journal_->ReadAll();
  const std::string key = DigestText(DigestOf(entry_.name));
  for (std::size_t i = 0; i < entry_.files.size(); ++i) {
    JournalFile& file = entry_.files[i];
    FileRestore fate =
        PlannedFate(entry_, i, others, fs.DigestFile(InGame(journal_->GameFolder(), file.path)));
    if (fate.action == FileRestore::Action::kPutBack || fate.action == FileRestore::Action::kDelete)
      file.trash = key + "-" + std::to_string(i);
    fates_.push_back(std::move(fate));
  }
  MoveWholeFolders();
  entry_.state = JournalEntry::State::kUninstalling;
  journal_->MakeTrashFolder();
  journal_->Write(entry_);
  try {
    for (const auto& [folder, trash] : entry_.moved) {
      fs.MoveFolder(InGame(journal_->GameFolder(), folder), TrashPath(*journal_, trash));
    }
    for (const FileRestore& fate : fates_) {
      const JournalFile& file = entry_.files[fate.index];
      // Gone with its folder, or not moved at all.
      if (file.trash.empty() || file.trash.find('\\') != std::string::npos) continue;
      const std::string path = InGame(journal_->GameFolder(), file.path);
      // A file the game reads from Windows' VirtualStore gets its original back in that copy: moving the
      // copy away would show the file beneath it, which the original would then overwrite.
      if (fate.action == FileRestore::Action::kPutBack && fs.CopyInUse(path)) {
        fs.CopyFile(path, TrashPath(*journal_, file.trash));
        fs.CopyFile(BackupPath(journal_->GameFolder(), *file.OriginalBackup()), path);
        continue;
      }
      fs.MoveFile(path, TrashPath(*journal_, file.trash));
      if (fate.action == FileRestore::Action::kPutBack) {
        fs.CopyFile(BackupPath(journal_->GameFolder(), *file.OriginalBackup()), path);
      }
    }
    // Emptied now, unless a later item's files are in them; the others are made again if this fails.
    for (auto folder = entry_.folders.rbegin(); folder != entry_.folders.rend(); ++folder) {
      fs.RemoveFolder(InGame(journal_->GameFolder(), *folder));
    }
  } catch (const RuntimeError&) {
    Unstage();
    throw;
  }
}

void JournalUninstall::MoveWholeFolders() {
  FileSystem& fs = journal_->Files();
  std::unordered_set<std::string> deleted, made;
  for (const FileRestore& fate : fates_) {
    if (fate.action == FileRestore::Action::kDelete)
      deleted.insert(FoldedPath(entry_.files[fate.index].path));
  }
  for (const std::string& folder : entry_.folders) made.insert(FoldedPath(folder));
  // Nothing in the folder but files this uninstall deletes and folders the install made that hold no
  // more. Hidden entries are not listed: the trash gives them back when the folder is emptied.
  std::function<bool(const std::string&)> holdsOnlyDeleted = [&](const std::string& folder) {
    for (const std::string& name : fs.ListEntries(InGame(journal_->GameFolder(), folder))) {
      const std::string path = folder + "\\" + name;
      const std::string folded = FoldedPath(path);
      if (deleted.count(folded) != 0) continue;
      if (made.count(folded) != 0 && holdsOnlyDeleted(path)) continue;
      return false;
    }
    return true;
  };
  const std::string key = DigestText(DigestOf(entry_.name));
  for (std::size_t i = 0; i < entry_.folders.size(); ++i) {
    const std::string& folder = entry_.folders[i];
    bool inMoved = false;
    for (const auto& [movedFolder, trash] : entry_.moved) inMoved = inMoved || IsBelow(folder, movedFolder);
    if (inMoved || !fs.IsFolder(InGame(journal_->GameFolder(), folder)) || !holdsOnlyDeleted(folder))
      continue;
    const std::string trash = key + "-d" + std::to_string(i);
    entry_.moved[folder] = trash;
    for (JournalFile& file : entry_.files) {
      if (!file.trash.empty() && IsBelow(file.path, folder))
        file.trash = trash + file.path.substr(folder.size());
    }
  }
}

void JournalUninstall::Unstage() {
  try {
    UnstageEntry(*journal_, entry_);
  } catch (const RuntimeError&) {
    // The entry stays uninstalling with its record in the ledger: the next start moves the rest back.
  }
}

void JournalUninstall::Finish() { FinishEntry(*journal_, entry_); }

std::vector<std::string> JournalUninstall::Kept() const {
  std::vector<std::string> kept;
  for (const FileRestore& fate : fates_) {
    if (fate.action == FileRestore::Action::kKeep) kept.push_back(entry_.files[fate.index].path);
  }
  return kept;
}

void UnstageEntry(Journal& journal, const JournalEntry& entry) {
  FileSystem& fs = journal.Files();
  for (const auto& [folder, trash] : entry.moved) {
    const std::string path = InGame(journal.GameFolder(), folder);
    if (fs.IsFolder(TrashPath(journal, trash)) && !fs.IsFolder(path))
      fs.MoveFolder(TrashPath(journal, trash), path);
  }
  for (const std::string& folder : entry.folders) {
    const std::string path = InGame(journal.GameFolder(), folder);
    if (!fs.IsFolder(path)) fs.CreateFolder(path);
  }
  for (auto file = entry.files.rbegin(); file != entry.files.rend(); ++file) {
    if (file->trash.empty()) continue;
    const std::string trash = TrashPath(journal, file->trash);
    if (fs.DigestFile(trash)) fs.MoveFile(trash, InGame(journal.GameFolder(), file->path));
  }
  JournalEntry back = entry;
  back.state = JournalEntry::State::kInstalled;
  back.moved.clear();
  for (JournalFile& file : back.files) file.trash.clear();
  journal.Write(back);
  journal.Tidy();
}

void FinishEntry(Journal& journal, const JournalEntry& entry) {
  FileSystem& fs = journal.Files();
  bool done = true;
  std::vector<JournalEntry> others = journal.ReadAll();
  std::vector<std::string> heirs;
  for (const JournalFile& file : entry.files) {
    try {
      if (!file.trash.empty()) {
        fs.DeleteFile(TrashPath(journal, file.trash));
      } else if (JournalEntry* heir = HeirOf(others, entry, file)) {
        // The later item's backup holds this item's file: it now stands for what was there before both.
        JournalFile& theirs = *heir->FileAt(file.path);
        theirs.origin.emplace(file.RestoresFile() ? file.OriginalBackup() : std::nullopt);
        heirs.push_back(heir->name);
      }
    } catch (const RuntimeError&) {
      done = false;
    }
  }
  // The folders moved whole, emptied of the files deleted above; one that still holds something (a
  // hidden file of the player) goes back into its place with it.
  for (const auto& [moved, trash] : entry.moved) {
    try {
      for (auto folder = entry.folders.rbegin(); folder != entry.folders.rend(); ++folder) {
        if (SamePath(*folder, moved) || IsBelow(*folder, moved)) {
          fs.RemoveFolder(TrashPath(journal, trash + folder->substr(moved.size())));
        }
      }
      const std::string path = InGame(journal.GameFolder(), moved);
      if (!fs.IsFolder(TrashPath(journal, trash)) || fs.IsFolder(path)) continue;
      // Files of the item that could not be deleted are deleted at the next start; anything else in
      // the folder is not the item's.
      bool oursLeft = false;
      for (const JournalFile& file : entry.files) {
        oursLeft = oursLeft || (IsBelow(file.path, moved) && !file.trash.empty() &&
                                fs.DigestFile(TrashPath(journal, file.trash)).has_value());
      }
      if (oursLeft) {
        done = false;
      } else {
        fs.MoveFolder(TrashPath(journal, trash), path);
      }
    } catch (const RuntimeError&) {
      done = false;
    }
  }
  for (auto folder = entry.folders.rbegin(); folder != entry.folders.rend(); ++folder) {
    try {
      const std::string path = InGame(journal.GameFolder(), *folder);
      if (fs.RemoveFolder(path) || !fs.IsFolder(path)) continue;
      // Still holding files of a later item: that item makes it and removes it.
      for (JournalEntry& other : others) {
        if (other.name == entry.name) continue;
        bool holds = false;
        for (const JournalFile& file : other.files) holds = holds || IsBelow(file.path, *folder);
        if (!holds) continue;
        other.folders.insert(other.folders.begin(), *folder);
        heirs.push_back(other.name);
        break;
      }
    } catch (const RuntimeError&) {
      done = false;
    }
  }
  for (JournalEntry& other : others) {
    bool heir = false;
    for (const std::string& name : heirs) heir = heir || name == other.name;
    if (!heir) continue;
    try {
      journal.Write(other);
    } catch (const RuntimeError&) {
      done = false;
    }
  }
  if (!done) return;
  try {
    journal.Drop(entry.name);
  } catch (const RuntimeError&) {
  }
}

std::string KeptFilesLine(const std::vector<std::string>& kept) {
  std::string line = std::to_string(kept.size());
  line.append(kept.size() == 1 ? " file was kept because it changed since the install: "
                               : " files were kept because they changed since the install: ");
  for (std::size_t i = 0; i < kept.size() && i < 3; ++i) {
    if (i > 0) line.append(i + 1 == kept.size() ? " and " : ", ");
    line.append(kept[i]);
  }
  if (kept.size() > 3) line.append(" and ").append(std::to_string(kept.size() - 3)).append(" more");
  line.append(".");
  return line;
}

}  // namespace bnx
