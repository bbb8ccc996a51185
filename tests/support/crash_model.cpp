/*
 * Records the changes a command makes to its game folder and works out which trees a kill or a
 * power cut could leave behind. CrashRecorder forwards each call and then notes it as a CrashOp
 * with a path relative to the folder. CrashStates replays those notes with Apply on copies of the
 * tree taken before the command, leaving out calls, cutting them short or dropping bytes that were
 * not flushed. Bytes carry their durability in the tree's nodes, while that of names is worked out
 * from later flushes of their folders. States collects the results and drops repeats.
 */
#include "crash_model.hpp"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "core/digest.hpp"
#include "temp_folder.hpp"

namespace bnx::testing {
namespace {

// Only the ASCII letters A to Z are folded; other bytes stay, so the length does not change. Paths
// that differ only in such letters get one key, as on a file system that ignores case.
std::string Fold(std::string path) {
  for (char& c : path) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return path;
}

// The root has the empty key: "data/a.dat" gives "data", and "data" gives "".
std::string ParentKey(const std::string& key) {
  const std::size_t slash = key.find_last_of('/');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
// name.
std::string OwnName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The root has no node of its own, so the empty key has to be answered before the lookup.
bool IsFolder(const CrashTree& tree, const std::string& key) {
  if (key.empty()) return true;
  const auto node = tree.nodes.find(key);
  return node != tree.nodes.end() && node->second.folder;
}

// The name on the disk of a new entry: its folder's, then its own as the call wrote it.
std::string Spelled(const CrashTree& tree, const std::string& parent, const std::string& path) {
  // Callers check the parent with IsFolder first, as at() throws for a missing key. With a parent
  // spelled "Data", a call on "DATA/New.dat" makes "Data/New.dat".
  return parent.empty() ? OwnName(path) : tree.nodes.at(parent).spelled + "/" + OwnName(path);
}

// Keys are sorted, so all that lies below a folder stands in one run starting at its key plus "/".
// The slash keeps out siblings such as "data-old", which sorts between "data" and "data/".
bool HasChildren(const CrashTree& tree, const std::string& key) {
  const auto next = tree.nodes.lower_bound(key + "/");
  return next != tree.nodes.end() && next->first.starts_with(key + "/");
}

// Carries the call out on the tree when what it needs is there (a folder to hold it, a file to move);
// false, with nothing done, when not: a call after an undone one may find nothing to act on.
bool Apply(CrashTree& tree, const CrashOp& op) {
  const std::string key = Fold(op.path);
  const std::string parent = ParentKey(key);
  const auto node = tree.nodes.find(key);
  const bool there = node != tree.nodes.end();
  switch (op.kind) {
    case CrashOp::Kind::kMakeFolder:
      if (there || !IsFolder(tree, parent)) return false;
      // The durable flag is about bytes, which a folder has none of. Whether its name would
      // survive a power cut is settled in CrashStates.
      tree.nodes[key] = {Spelled(tree, parent, op.path), true, {}, true};
      return true;
    case CrashOp::Kind::kWriteInPlace:
    case CrashOp::Kind::kWriteWhole: {
      if (!IsFolder(tree, parent) || (there && node->second.folder)) return false;
      // Writing over a file keeps the spelling it has on the disk; only a new file takes its name
      // from the call.
      CrashTree::Node written = there ? node->second : CrashTree::Node{Spelled(tree, parent, op.path)};
      written.bytes = op.bytes;
      // A copy over a file whose bytes were durable makes it not durable again, so its new bytes
      // may be lost or cut until the next flush.
      written.durable = op.kind == CrashOp::Kind::kWriteWhole;
      tree.nodes[key] = std::move(written);
      return true;
    }
    case CrashOp::Kind::kDelete:
      if (!there || node->second.folder) return false;
      tree.nodes.erase(node);
      return true;
    case CrashOp::Kind::kRemoveFolder:
      if (!there || !node->second.folder || HasChildren(tree, key)) return false;
      tree.nodes.erase(node);
      return true;
    case CrashOp::Kind::kMove: {
      const std::string to = Fold(op.to);
      const std::string toParent = ParentKey(to);
      if (!there || !IsFolder(tree, toParent)) return false;
      const auto target = tree.nodes.find(to);
      // A file may replace a file, itself included, as in a rename that changes only case. When
      // the target exists and either side is a folder, the move is not done.
      if (target != tree.nodes.end() && (node->second.folder || target->second.folder)) return false;
      const std::string spelled = Spelled(tree, toParent, op.to);
      std::vector<std::pair<std::string, CrashTree::Node>> moved;
      moved.emplace_back(to, node->second);
      moved.back().second.spelled = spelled;
      // The entries are taken out into a list first and put back after the loop, so the walk does
      // not meet keys it has just added.
      for (auto below = tree.nodes.lower_bound(key + "/");
           below != tree.nodes.end() && below->first.starts_with(key + "/");) {
        CrashTree::Node child = below->second;
        // Only the front of each path is exchanged: moving "Old" to "New" turns "Old/Sub/a.dat"
        // into "New/Sub/a.dat", and the key likewise.
        child.spelled = spelled + child.spelled.substr(node->second.spelled.size());
        moved.emplace_back(to + below->first.substr(key.size()), std::move(child));
        below = tree.nodes.erase(below);
      }
      // The moved entry itself goes last, because the loop still reads its spelling through node;
      // erasing other entries of a map leaves that iterator valid.
      tree.nodes.erase(key);
      for (auto& [path, child] : moved) tree.nodes[path] = std::move(child);
      return true;
    }
    case CrashOp::Kind::kFlush:
      // A flushed folder changes nothing in the tree; CrashStates looks for such flushes in the
      // list of calls.
      if (there && !node->second.folder) node->second.durable = true;
      return there;
  }
  return false;
}

// The folders whose names the call changes, by key; none for a call that changes no name (a write over
// a file that is there, a flush) or whose names are durable when it returns (a whole-file write).
std::vector<std::string> NamesChanged(const CrashTree& before, const CrashOp& op) {
  // The tree must be the one before the call, since afterwards a copy that made a new file looks
  // the same as one over an old file.
  const std::string key = Fold(op.path);
  switch (op.kind) {
    case CrashOp::Kind::kWriteInPlace:
      if (before.nodes.count(key)) return {};
      [[fallthrough]];
    case CrashOp::Kind::kMakeFolder:
    case CrashOp::Kind::kDelete:
    case CrashOp::Kind::kRemoveFolder:
      return {ParentKey(key)};
    case CrashOp::Kind::kMove:
      // A move touches the folder it leaves and the one it enters; within one folder the same key
      // is listed twice, which does no harm.
      return {ParentKey(key), ParentKey(Fold(op.to))};
    case CrashOp::Kind::kWriteWhole:
    case CrashOp::Kind::kFlush:
      break;
  }
  return {};
}

std::string Serialised(const CrashTree& tree) {
  std::string text;
  for (const auto& [key, node] : tree.nodes) {
    text.append(node.spelled).append(node.folder ? "/\n" : "\n");
    // The length in front of the bytes keeps a file's content from passing for the next name: a
    // file "a" holding "b" and a line feed becomes "a", a line feed, "2:" and those two bytes. The
    // durable flags and the description are left out, so trees that differ only in them count as
    // the same.
    if (!node.folder) text.append(std::to_string(node.bytes.size())).append(":").append(node.bytes);
  }
  return text;
}

class States {
 public:
  void Add(CrashTree tree, const std::string& how) {
    tree.how = how;
    // The first description of a state is the one kept. Storing a digest instead of the whole text
    // keeps the set small when files are large.
    if (seen_.insert(DigestText(DigestOf(Serialised(tree)))).second) states.push_back(std::move(tree));
  }
  // The tree with the bytes of files not yet durable lost in every way the models allow: all of them
  // gone, and each by itself gone or cut.
  void AddWithDataLost(const CrashTree& tree, const std::string& how) {
    Add(tree, how);
    CrashTree allLost = tree;
    bool any = false;
    for (auto& [key, node] : allLost.nodes) {
      if (node.folder || node.durable) continue;
      any = true;
      node.bytes.clear();
      for (const bool cut : {false, true}) {
        // Each variant starts from the whole tree, not from allLost, so just one file is damaged
        // in it.
        CrashTree one = tree;
        std::string& bytes = one.nodes.at(key).bytes;
        // Half of a single byte is none, which the lost variant already covers.
        if (cut && bytes.size() < 2) continue;
        bytes.resize(cut ? bytes.size() / 2 : 0);
        Add(one, how + (cut ? ", cut: " : ", lost: ") + key);
      }
    }
    // With one such file this repeats its lost variant, and Add drops it.
    if (any) Add(allLost, how + ", every file not flushed lost");
  }
  std::vector<CrashTree> states;

 private:
  std::unordered_set<std::string> seen_;
};

}  // namespace

CrashTree CrashTree::Of(const std::filesystem::path& root) {
  CrashTree tree;
  for (const auto& [path, bytes] : SnapshotTree(root)) {
    const bool folder = path.ends_with("/");
    // SnapshotTree marks a folder by a closing slash, which is taken off here because keys and
    // spellings have none.
    const std::string spelled = folder ? path.substr(0, path.size() - 1) : path;
    tree.nodes[Fold(spelled)] = {spelled, folder, bytes, true};
  }
  return tree;
}

void CrashTree::Materialise(const std::filesystem::path& root) const {
  // Sorted by key, a folder comes before what is in it.
  for (const auto& [key, node] : nodes) {
    if (node.folder) {
      // create_directory makes one level only, so the parent has to be there already.
      std::filesystem::create_directory(root / node.spelled);
    } else {
      WriteBytes(root / node.spelled, node.bytes);
    }
  }
}

// The names are the spellings on the disk and not the folded keys, so a comparison also notices a
// change of case.
std::map<std::string, std::string> CrashTree::Snapshot() const {
  std::map<std::string, std::string> snapshot;
  for (const auto& [key, node] : nodes)
    snapshot[node.folder ? node.spelled + "/" : node.spelled] = node.bytes;
  return snapshot;
}

// The prefix ends in a backslash, so a neighbouring folder whose name merely begins like the game
// folder's does not match, and the game folder itself gives an empty result. Below it,
// "data\a.dat" becomes "data/a.dat".
std::string CrashRecorder::Relative(const std::string& path) const {
  if (!path.starts_with(prefix_)) return {};
  std::string relative = path.substr(prefix_.size());
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return relative;
}

// A call whose path lies outside the game folder is dropped, so the list holds only what can
// change the tree.
void CrashRecorder::Add(CrashOp::Kind kind, const std::string& path, const std::string& to,
                        std::string bytes) {
  const std::string relative = Relative(path);
  if (relative.empty()) return;
  ops.push_back({kind, relative, to.empty() ? std::string() : Relative(to), std::move(bytes)});
}

void CrashRecorder::CreateFolder(const std::string& path) {
  // Forwarding comes first here and in the other overrides: when the real call throws, nothing is
  // recorded.
  ForwardingFileSystem::CreateFolder(path);
  Add(CrashOp::Kind::kMakeFolder, path);
}

void CrashRecorder::CopyFile(const std::string& from, const std::string& to) {
  // The bytes are read from the source, as the model needs the content and the call gives only
  // names. Inner() is asked directly, past this recorder.
  std::string bytes = Inner().ReadFile(from);
  ForwardingFileSystem::CopyFile(from, to);
  Add(CrashOp::Kind::kWriteInPlace, to, {}, std::move(bytes));
}

void CrashRecorder::WriteFile(const std::string& path, std::string_view bytes) {
  ForwardingFileSystem::WriteFile(path, bytes);
  Add(CrashOp::Kind::kWriteWhole, path, {}, std::string(bytes));
}

void CrashRecorder::DeleteFile(const std::string& path) {
  ForwardingFileSystem::DeleteFile(path);
  Add(CrashOp::Kind::kDelete, path);
}

bool CrashRecorder::RemoveFolder(const std::string& path) {
  const bool removed = ForwardingFileSystem::RemoveFolder(path);
  // A folder that was not removed leaves the tree as it was, so there is nothing to record.
  if (removed) Add(CrashOp::Kind::kRemoveFolder, path);
  return removed;
}

void CrashRecorder::MoveFile(const std::string& from, const std::string& to) {
  ForwardingFileSystem::MoveFile(from, to);
  Add(CrashOp::Kind::kMove, from, to);
}

void CrashRecorder::MoveFolder(const std::string& from, const std::string& to) {
  ForwardingFileSystem::MoveFolder(from, to);
  Add(CrashOp::Kind::kMove, from, to);
}

void CrashRecorder::FlushFolder(const std::string& path) {
  ForwardingFileSystem::FlushFolder(path);
  Add(CrashOp::Kind::kFlush, path);
}

void CrashRecorder::FlushFiles(const std::vector<std::string>& paths) {
  ForwardingFileSystem::FlushFiles(paths);
  // Each path becomes a call of its own, so a crash can also fall between two of these flushes.
  for (const std::string& path : paths) Add(CrashOp::Kind::kFlush, path);
}

// A count beyond the end means all calls. A call that finds nothing to act on is passed over by
// Apply.
CrashTree AfterCalls(const CrashTree& before, const std::vector<CrashOp>& ops, std::size_t count) {
  CrashTree tree = before;
  for (std::size_t i = 0; i < count && i < ops.size(); ++i) Apply(tree, ops[i]);
  return tree;
}

std::vector<CrashTree> CrashStates(const CrashTree& before, const std::vector<CrashOp>& ops,
                                   std::string (*temporaryName)(const std::string& name)) {
  States states;
  // The run itself, call by call, and for each call whose folder names it changes, the call after
  // which they are durable: the first flush of each folder changed (on ext4 any flush commits them).
  std::vector<CrashTree> exact = {before};
  // exact[k] is the tree after k calls, so it has one entry more than ops; changed[i] lists the
  // folders whose names call i alters.
  std::vector<std::vector<std::string>> changed;
  for (const CrashOp& op : ops) {
    CrashTree next = exact.back();
    changed.push_back(NamesChanged(next, op));
    Apply(next, op);
    exact.push_back(std::move(next));
  }
  // For each call, the index of the flush that completes its durability, or ops.size() when one is
  // missing. If call 0 moves a file from "a" to "b", call 1 flushes "b" and call 2 flushes "a",
  // durableAt[0] is 2: both folders must have been flushed.
  std::vector<std::size_t> durableAt(ops.size(), ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) {
    std::size_t at = i;
    for (const std::string& folder : changed[i]) {
      std::size_t flushed = ops.size();
      for (std::size_t j = i + 1; j < ops.size() && flushed == ops.size(); ++j) {
        if (ops[j].kind == CrashOp::Kind::kFlush && Fold(ops[j].path) == folder) flushed = j;
      }
      at = std::max(at, flushed);
    }
    // A call that changes no folder's names has nothing to wait for.
    durableAt[i] = changed[i].empty() ? i : at;
  }

  auto callText = [&](std::size_t k) {
    // The texts are indexed by CrashOp::Kind and must stay in the order of its enumerators.
    static const char* kNames[] = {"make folder",   "copy", "write", "delete",
                                   "remove folder", "move", "flush"};
    return "call " + std::to_string(k + 1) + " (" + kNames[static_cast<int>(ops[k].kind)] + " " +
           ops[k].path + (ops[k].to.empty() ? "" : " to " + ops[k].to) + ")";
  };
  // k is the number of calls completed, from none to all of them; ops[k] is the one under way when
  // the command is killed.
  for (std::size_t k = 0; k <= ops.size(); ++k) {
    const std::string after = k == 0 ? "before the first call" : "after " + callText(k - 1);
    // Killed after call k, or during it.
    states.Add(exact[k], "killed " + after);
    // With fewer than two bytes, half of the content would be empty, so no cut state is built.
    if (k < ops.size() && ops[k].bytes.size() >= 2) {
      const CrashOp& op = ops[k];
      CrashTree cut = exact[k];
      if (op.kind == CrashOp::Kind::kWriteInPlace) {
        // A copy writes into the target itself, so a kill halfway leaves the first half of the new
        // bytes under the final name, even where an old file stood.
        CrashOp half = op;
        half.bytes.resize(op.bytes.size() / 2);
        if (Apply(cut, half)) states.Add(cut, "killed during " + callText(k));
      } else if (op.kind == CrashOp::Kind::kWriteWhole) {
        // A whole-file write leaves its target untouched until it is complete. What a kill leaves
        // is a half-written file beside it: for "data/a.dat", "data/" followed by the temporary
        // name for "a.dat".
        const std::size_t slash = op.path.find_last_of('/');
        CrashOp temporary = op;
        temporary.kind = CrashOp::Kind::kWriteInPlace;
        temporary.path = (slash == std::string::npos ? std::string() : op.path.substr(0, slash + 1)) +
                         temporaryName(OwnName(op.path));
        temporary.bytes.resize(op.bytes.size() / 2);
        if (Apply(cut, temporary)) states.Add(cut, "killed during " + callText(k));
      }
    }
    // Power cut on ext4: the names up to call k, the bytes not flushed lost.
    states.AddWithDataLost(exact[k], "ext4 power cut " + after);
    // Power cut on the weaker model: a change of names not yet durable undone, alone, or all of them.
    std::vector<std::size_t> undoable;
    for (std::size_t i = 0; i < k; ++i) {
      // Calls 0 to k - 1 are done, so a flush at index k or later has not happened yet. With
      // durableAt 2, a call can be undone at k = 2 but no longer at k = 3.
      if (durableAt[i] >= k && !changed[i].empty()) undoable.push_back(i);
    }
    // Skipping starts again from the tree before the command, because calls cannot be reversed on
    // a finished tree. A later call that relied on a skipped one then does nothing in Apply.
    auto replay = [&](const std::vector<std::size_t>& skipped) {
      CrashTree tree = before;
      for (std::size_t i = 0; i < k; ++i) {
        if (std::find(skipped.begin(), skipped.end(), i) == skipped.end()) Apply(tree, ops[i]);
      }
      return tree;
    };
    // A folder's own changes stay in their order: undoing one undoes the later changes of its folders.
    auto withLater = [&](std::vector<std::size_t> undone) {
      // The indices come in rising order, so front() is the earliest. The set grows along the way:
      // an undone move adds both its folders, and later changes in either go too. If call 0 makes
      // "d", call 1 makes "d/x" and call 2 deletes "y" at the root, undoing 0 also undoes 2, which
      // shares the root; call 1 is replayed but finds no folder "d".
      std::set<std::string> folders;
      for (const std::size_t i : undone) folders.insert(changed[i].begin(), changed[i].end());
      for (std::size_t j = undone.front() + 1; j < k; ++j) {
        if (std::find(undone.begin(), undone.end(), j) != undone.end()) continue;
        if (std::none_of(changed[j].begin(), changed[j].end(),
                         [&](const std::string& folder) { return folders.count(folder) != 0; }))
          continue;
        undone.push_back(j);
        folders.insert(changed[j].begin(), changed[j].end());
      }
      return undone;
    };
    for (const std::size_t i : undoable)
      states.Add(replay(withLater({i})), "power cut " + after + ", undone from " + callText(i) + " on");
    if (undoable.size() > 1)
      states.AddWithDataLost(replay(withLater(undoable)), "power cut " + after + ", all not flushed undone");
  }
  // The states stand in the order of the calls, starting with the untouched tree.
  return states.states;
}

}  // namespace bnx::testing
