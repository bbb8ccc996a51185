#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forwarding_file_system.hpp"

// What a file system may leave of a command's changes after a kill or a power cut at any of them: the
// command's calls of the file-system seam are recorded, each with what the seam promises of it (an
// in-place copy is neither durable nor atomic; a whole-file write is both; a flush makes a file's bytes
// or a folder's names durable), and every state the models allow after each call is built from the tree
// before the command.
namespace bnx::testing {

// A tree of files and folders, by path relative to its root (folded to lower case, "/" between
// folders), each with the name it has on the disk.
struct CrashTree {
  struct Node {
    std::string spelled;  // the path as it is written on the disk
    bool folder = false;
    std::string bytes;
    bool durable = true;  // the bytes have reached the disk
  };
  std::map<std::string, Node> nodes;
  std::string how;  // which crash after which call left it, for a failure's message

  // The tree of the folder `root` on the disk, every file's bytes durable.
  static CrashTree Of(const std::filesystem::path& root);
  // Writes the tree into the empty folder `root`.
  void Materialise(const std::filesystem::path& root) const;
  // Folder paths end in "/", as SnapshotTree has them; the bytes are each file's.
  std::map<std::string, std::string> Snapshot() const;
};

// One call of the seam that changes the tree, as the model sees it.
struct CrashOp {
  enum class Kind {
    kMakeFolder,    // path
    kWriteInPlace,  // path, bytes: a copy, neither atomic nor durable
    kWriteWhole,    // path, bytes: atomic, and durable with its name when it returns
    kDelete,        // path
    kRemoveFolder,  // path
    kMove,          // path -> to
    kFlush,         // path: a file's bytes or a folder's names
  } kind;
  std::string path, to, bytes;
};

// Passes every call on to the real file system below `gameFolder` and records what it changes there.
class CrashRecorder : public ForwardingFileSystem {
 public:
  CrashRecorder(FileSystem& inner, std::string gameFolder)
      : ForwardingFileSystem(inner), prefix_(std::move(gameFolder) + "\\") {}

  std::vector<CrashOp> ops;

  void CreateFolder(const std::string& path) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  void WriteFile(const std::string& path, std::string_view bytes) override;
  void DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void MoveFolder(const std::string& from, const std::string& to) override;
  void FlushFolder(const std::string& path) override;
  void FlushFiles(const std::vector<std::string>& paths) override;

 private:
  // The path below the game folder, or empty for one outside it (the package's, which is only read).
  std::string Relative(const std::string& path) const;
  void Add(CrashOp::Kind kind, const std::string& path, const std::string& to = {}, std::string bytes = {});
  std::string prefix_;
};

// The tree after the first `count` calls, each carried out whole.
CrashTree AfterCalls(const CrashTree& before, const std::vector<CrashOp>& ops, std::size_t count);

// Every distinct state that a kill (the calls up to one, the last of them perhaps cut short) or a power
// cut after any call leaves: on ext4 with data=ordered and delayed allocation (the folder names in the
// order made, up to a point no earlier than the last flush; the bytes of files not flushed whole, lost or
// cut), and on the weaker POSIX model (any change of a folder's names not flushed since undone, with the
// later changes of the same folders, which each folder keeps in order; the bytes of files not flushed
// whole, lost). `temporaryName` names the file a cut-short whole-file
// write leaves beside its target.
std::vector<CrashTree> CrashStates(const CrashTree& before, const std::vector<CrashOp>& ops,
                                   std::string (*temporaryName)(const std::string& name));

}  // namespace bnx::testing
