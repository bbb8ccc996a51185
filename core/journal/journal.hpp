#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/digest.hpp"
#include "core/file_system.hpp"
#include "core/journal/confined_file_system.hpp"

// The file journal: what each install changed in the game folder, so that a failed or cut-short install
// can be put back and an uninstall can give the folder back. It lives in a folder of its own beside the
// shared ledger, Data\InstalledItems.journal, which no other installer of this kind reads:
//   <key>.txt        one entry per installed item (the key is the digest of the item's name)
//   backups\<digest> the bytes of every file an install replaced, named by their digest
//   trash\<name>     files an uninstall has taken away until its writes are done
// An entry is plain text, each line ended by CR LF:
//   BNX journal 1
//   State: copying | installed | uninstalling
//   Item: <the item's name>
//   Type: <the item type>
//   Entry: <one line of the entry text>          (one per line of the entry, in order)
//   Ledger after: <digest>                       (the ledger with the item's record)
//   Table before: <digest>                       (the table without the entry)
//   Table after: <digest>                        (the table with it)
//   Folder: <path>                               (one per folder the install created, in order)
//   Moved: <trash> <path>                        (a folder an uninstall moved into the trash whole)
//   File: <new|replaced> <before> <written> <trash> <origin> <path>
// Paths are below the game folder, joined with "\". <before> is the digest of the replaced file (its
// backup), <written> the digest of what the install wrote, <trash> the name an uninstall moves the file
// to, <origin> the backup of what stood there before earlier items that have gone ("new" when nothing
// did); each is "-" when there is none.
// While an install supersedes the item's earlier entry, that entry waits beside it as <key>.earlier.
namespace bnx {

struct JournalFile {
  std::string path;
  bool existed = false;           // a file was there before the install
  std::optional<Digest> before;   // the replaced file's digest, the name of its backup
  std::optional<Digest> written;  // what the install wrote, once written
  std::string trash;              // where an uninstall has moved the file; empty when nowhere
  // What the game folder held at the path before earlier items that wrote it and have gone since (an
  // earlier install of the same item, or an item uninstalled while this one's file stood there): a
  // backup's digest, or none when there was no file. Without it, what `existed` and `before` say.
  std::optional<std::optional<Digest>> origin;

  // An uninstall puts a file back at the path (rather than leaving none), from this backup.
  bool RestoresFile() const { return origin ? origin->has_value() : existed; }
  std::optional<Digest> OriginalBackup() const { return origin ? *origin : before; }
};

struct JournalEntry {
  enum class State { kCopying, kInstalled, kUninstalling } state = State::kCopying;
  std::string name;
  int itemType = 0;
  std::string entry;  // the entry text the table and the ledger receive
  std::optional<Digest> ledgerAfter, tableBefore, tableAfter;
  std::vector<std::string> folders;
  // Folders an uninstall has moved into the trash whole, by their path: the name they have there.
  std::map<std::string, std::string> moved;
  std::vector<JournalFile> files;

  // The file recorded for `path` (compared ignoring ASCII case, as the game's file system does), or null.
  JournalFile* FileAt(std::string_view path);
  const JournalFile* FileAt(std::string_view path) const;
};

// Paths below the game folder name the same file when they are equal ignoring ASCII case.
bool SamePath(std::string_view a, std::string_view b);
// The path with its ASCII letters in lower case, a key by which SamePath paths are equal.
std::string FoldedPath(std::string_view path);
// `path` lies below `folder`.
bool IsBelow(std::string_view path, std::string_view folder);

std::string JournalText(const JournalEntry& entry);
// The entry that JournalText wrote; none for any other text.
std::optional<JournalEntry> ParseJournal(std::string_view text);

// The lines of an entry text that a ledger record holds (its lines that are not empty).
std::vector<std::string> RecordedLines(std::string_view entry);

// Where the journal keeps things, for the game folder `gameFolder`.
std::string JournalFolder(const std::string& gameFolder);
std::string EntryPath(const std::string& gameFolder, std::string_view name);
std::string EarlierEntryPath(const std::string& gameFolder, std::string_view name);
std::string BackupsFolder(const std::string& gameFolder);
std::string BackupPath(const std::string& gameFolder, const Digest& digest);
std::string TrashFolder(const std::string& gameFolder);
// A path below the game folder as the file system takes it.
std::string InGame(const std::string& gameFolder, std::string_view relative);

// The journal of one game folder, read and written through the file system. Every change made through
// it (Files() included) is confined to the game folder: a path that a link leads out is refused.
class Journal {
 public:
  Journal(FileSystem& fs, std::string gameFolder)
      : confined_(fs, gameFolder), fs_(confined_), gameFolder_(std::move(gameFolder)) {}
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  const std::string& GameFolder() const { return gameFolder_; }
  FileSystem& Files() { return fs_; }

  // The item's entry, or none when it has none (or its file cannot be read as one).
  std::optional<JournalEntry> Read(std::string_view name);
  // Every entry of the folder.
  std::vector<JournalEntry> ReadAll();
  // Writes the entry durably, making the journal's folders first when they are missing.
  void Write(const JournalEntry& entry);
  // Drops the item's entry, then every backup that no entry refers to any more.
  void Drop(std::string_view name);
  // Deletes the backups and the trash that no entry refers to; with no entry left, the journal's
  // folders too.
  void Tidy();
  // Makes the journal's folder, or its folder of backups or of trash (and the journal's folder first),
  // each made durable in the folder above it.
  void MakeFolders();
  void MakeBackupsFolder();
  void MakeTrashFolder();

 private:
  void MakeFolder(const std::string& path, const std::string& parent);

  ConfinedFileSystem confined_;
  FileSystem& fs_;
  std::string gameFolder_;
};

// Of `entries` (the journal's, as ReadAll gives them), the installed item whose install wrote the file at
// `relative` (below the game folder) and whose bytes the file still holds exactly, or none: the file was
// the game's own, or changed since.
std::optional<std::string> ItemHoldingFile(Journal& journal, const std::vector<JournalEntry>& entries,
                                           std::string_view relative);

}  // namespace bnx
