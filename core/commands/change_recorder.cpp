/*
 * Stands in front of a file system and writes down what is done through it. In apply mode changes
 * go to inner_; in a dry run they go to the overlay dry_, so that later questions see them while
 * the disk stays as it is. A changing method first calls Before, which notes what stood at the
 * path, then makes the change, then adds to changes_. changes_ tells the steps as they were done,
 * while Left compares the first standings with the disk and tells only what still differs.
 */
#include "core/commands/change_recorder.hpp"

#include <algorithm>
#include <set>

#include "core/errors.hpp"
#include "core/journal/journal.hpp"

namespace bnx {
namespace {

// A path without a backslash gives an empty string, which is what ends the upward walk in
// UnderOneOf.
std::string ParentOf(const std::string& path) {
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string Joined(const std::vector<std::string_view>& pieces) {
  std::string bytes;
  for (const std::string_view piece : pieces) bytes.append(piece);
  return bytes;
}

// A file of the journal's backups, whose copy gives a file its old bytes back.
bool IsBackup(const std::string& path) {
  // The folded folder is compared with the end of a lower-case path. The leading backslash keeps a
  // folder such as "olddata" from matching, and a file in a subfolder of the backups does not
  // count.
  const std::string folder = FoldedPath(ParentOf(path));
  constexpr std::string_view kBackups = "\\data\\installeditems.journal\\backups";
  return folder.size() >= kBackups.size() &&
         folder.compare(folder.size() - kBackups.size(), kBackups.size(), kBackups) == 0;
}

// A dry run's lock: nothing is locked, and no lock file is made.
class NoLock final : public FileLock {};

}  // namespace

// A whole-file write that notes itself when it is put in place; in a dry run it is only noted.
class ChangeRecorder::RecordedWrite final : public PreparedWrite {
 public:
  RecordedWrite(ChangeRecorder& recorder, std::string path, std::vector<std::string_view> pieces,
                std::unique_ptr<PreparedWrite> inner)
      : recorder_(recorder), path_(std::move(path)), pieces_(std::move(pieces)), inner_(std::move(inner)) {}

  void Commit() override {
    // Must run before the inner commit: it takes the digest of the old file, which is gone
    // afterwards.
    recorder_.Before(path_);
    const bool existed = recorder_.IsOrdinaryFile(path_);
    std::unique_ptr<FileView> before;
    std::string after;
    const bool dry = recorder_.mode_ == Mode::kDryRun;
    if (recorder_.withLines_ || dry) after = Joined(pieces_);
    // The old bytes are looked at before the new ones take their place.
    if (recorder_.withLines_ && existed) before = recorder_.ViewFile(path_);
    if (inner_) inner_->Commit();
    // The view in before has to live until this call is over, since only its bytes are handed on.
    // The new text is moved into the overlay after it for the same reason.
    recorder_.NoteWrite(path_, existed, before ? before->Bytes() : std::string_view(), after);
    if (dry) recorder_.dry_.WriteFile(path_, std::move(after));
  }

 private:
  ChangeRecorder& recorder_;
  std::string path_;
  // These are views, so the caller's bytes must stay alive and unchanged until Commit, which joins
  // them only when line changes are wanted or the run is dry.
  std::vector<std::string_view> pieces_;
  std::unique_ptr<PreparedWrite> inner_;
};

// The overlay is made in both modes, because Exists, IsFolder and ReadFile go through it even when
// changes are applied.
ChangeRecorder::ChangeRecorder(FileSystem& inner, Mode mode, bool withLines)
    : inner_(inner), mode_(mode), withLines_(withLines), dry_(inner) {}

// Asks the disk once more about each touched path and tells the net result. A file that was
// created and deleted again had nothing before and has nothing now, so it is left out, though
// changes_ holds both steps. A dry run gives an empty list, as Before notes nothing there.
std::vector<FileChange> ChangeRecorder::Left() {
  std::vector<FileChange> left;
  if (mode_ == Mode::kDryRun) return left;
  using Kind = FileChange::Kind;
  using Now = Standing::Kind;
  // Folders that are not there now: nothing below them is either, and is not asked about.
  std::set<std::string> gone;
  // Paths come in the order of their first change. A folder found gone spares the questions only
  // for paths below it that come later in that order.
  for (const std::string& path : touched_) {
    const Standing& was = before_.at(path);
    // Bytes tell a change only where a file was before: a file that was not there and is now is left
    // changed whatever it holds.
    const Standing now =
        UnderOneOf(path, gone) ? Standing{} : StandingAt(path, was.kind == Standing::Kind::kFile);
    if (now.kind == Now::kNothing) gone.insert(path);
    if (now == was) continue;
    // How the lines changed, as the last whole-file write there noted it.
    std::optional<LineChanges> lines;
    // Stops at the newest change of the path even if it carries no lines: a file written and then
    // copied over tells none, since the older line changes no longer describe it.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
      if (change->path != path) continue;
      lines = change->lines;
      break;
    }
    if (was.kind == Now::kFile && now.kind == Now::kFile) {
      left.push_back({Kind::kFileReplaced, path, lines});
      continue;
    }
    // A path that changed its kind gets two entries, what went before what came: a file that is
    // now a folder gives kFileDeleted, then kFolderCreated. With nothing on one side, just one of
    // the four lines applies.
    if (was.kind == Now::kFile) left.push_back({Kind::kFileDeleted, path, std::nullopt});
    if (was.kind == Now::kFolder) left.push_back({Kind::kFolderRemoved, path, std::nullopt});
    if (now.kind == Now::kFolder) left.push_back({Kind::kFolderCreated, path, std::nullopt});
    if (now.kind == Now::kFile) left.push_back({Kind::kFileCreated, path, lines});
  }
  return left;
}

// Whatever exists and is not a folder counts as a file. The digest means reading the whole file,
// so callers ask for it only when there is something to compare it with.
ChangeRecorder::Standing ChangeRecorder::StandingAt(const std::string& path, bool withDigest) {
  try {
    if (inner_.IsFolder(path)) return {Standing::Kind::kFolder, std::nullopt};
    if (inner_.IsFileEvenHidden(path) || inner_.Exists(path))
      return {Standing::Kind::kFile, withDigest ? inner_.DigestFile(path) : std::nullopt};
  } catch (const RuntimeError&) {
    // A file that cannot be read is told apart from one that can by its missing digest.
    return {Standing::Kind::kFile, std::nullopt};
  }
  return {};
}

bool ChangeRecorder::UnderOneOf(const std::string& path, const std::set<std::string>& folders) {
  if (folders.empty()) return false;
  // Looks at the parents only, not at the path itself: for "a\b\c" it tries "a\b", then "a". The
  // names must match exactly, as the set does no folding.
  for (std::string folder = ParentOf(path); !folder.empty(); folder = ParentOf(folder)) {
    if (folders.contains(folder)) return true;
  }
  return false;
}

// Notes the standing of a path ahead of its first change; later calls keep that first note, so
// Left compares with the state before the command. The result is filled only on that first call in
// apply mode and is empty otherwise.
std::optional<ChangeRecorder::Standing> ChangeRecorder::Before(const std::string& path) {
  if (mode_ == Mode::kDryRun) return std::nullopt;
  std::optional<Standing> noted;
  if (!before_.contains(path)) {
    // A digest taken earlier by DigestFile or a copy stands for the file here and saves reading it
    // a second time.
    const auto known = known_.find(path);
    // Below a path that had nothing before its first change, nothing was.
    noted = known != known_.end()             ? Standing{Standing::Kind::kFile, known->second}
            : UnderOneOf(path, absentBefore_) ? Standing{}
                                              : StandingAt(path, true);
    before_.emplace(path, *noted);
    touched_.push_back(path);
    if (noted->kind == Standing::Kind::kNothing) absentBefore_.insert(path);
  }
  // The path is about to change, so a digest remembered for it would describe bytes that are no
  // longer there.
  known_.erase(path);
  return noted;
}

// An empty note means a dry run or a path changed before. Its first standing then says nothing
// about now, so the file system is asked.
bool ChangeRecorder::ExistsAfter(const std::optional<Standing>& noted, const std::string& path) {
  // Nothing was there a moment ago, when this first change to the path was noted: no need to ask again.
  if (noted && noted->kind == Standing::Kind::kNothing) return false;
  return Exists(path);
}

// Outside a dry run the overlay holds nothing and passes every question on.
bool ChangeRecorder::Exists(const std::string& path) { return dry_.Exists(path); }

bool ChangeRecorder::IsOrdinaryFile(const std::string& path) { return dry_.IsOrdinaryFile(path); }

bool ChangeRecorder::IsFileEvenHidden(const std::string& path) { return dry_.IsFileEvenHidden(path); }

void ChangeRecorder::ProbeWrite(const std::string& path) { inner_.ProbeWrite(path); }

bool ChangeRecorder::LiesInside(const std::string& path, const std::string& folder) {
  return inner_.LiesInside(path, folder);
}

bool ChangeRecorder::EntryLiesInside(const std::string& path, const std::string& folder) {
  return inner_.EntryLiesInside(path, folder);
}

std::string ChangeRecorder::DisplayPath(const std::string& path) { return inner_.DisplayPath(path); }

void ChangeRecorder::RemoveStaleTemporaries(const std::string& folder) {
  if (mode_ == Mode::kApply) inner_.RemoveStaleTemporaries(folder);
}

bool ChangeRecorder::IsFolder(const std::string& path) { return dry_.IsFolder(path); }

std::vector<std::string> ChangeRecorder::ListEntries(const std::string& folder) {
  return mode_ == Mode::kDryRun ? dry_.List(folder, true) : inner_.ListEntries(folder);
}

std::vector<std::string> ChangeRecorder::ListFiles(const std::string& folder) {
  return mode_ == Mode::kDryRun ? dry_.List(folder, false) : inner_.ListFiles(folder);
}

std::vector<std::string> ChangeRecorder::ListHidden(const std::string& folder) {
  return mode_ == Mode::kDryRun ? dry_.ListHidden(folder) : inner_.ListHidden(folder);
}

void ChangeRecorder::CreateFolder(const std::string& path) {
  Before(path);
  if (mode_ == Mode::kApply) {
    inner_.CreateFolder(path);
  } else {
    // The question goes through the overlay, so a parent that this dry run made earlier counts as
    // there.
    if (!IsFolder(ParentOf(path)))
      throw RuntimeError("Cannot create the folder " + path + ": its parent is missing.");
    dry_.MakeFolder(path);
  }
  // Reached only when the folder was made. A change that throws stays out of changes_, but Before
  // already has its path, so Left still finds anything it left behind.
  changes_.push_back({FileChange::Kind::kFolderCreated, path, std::nullopt});
}

void ChangeRecorder::CopyFile(const std::string& from, const std::string& to) {
  const bool existed = ExistsAfter(Before(to), to);
  if (mode_ == Mode::kApply) {
    inner_.CopyFile(from, to);
  } else {
    // What would make the copy fail: no file to copy, or no folder to hold the copy.
    if (!IsFileEvenHidden(from)) throw RuntimeError("Cannot copy " + from + ": there is no such file.");
    if (!IsFolder(ParentOf(to))) throw RuntimeError("Cannot copy to " + to + ": its folder is missing.");
    if (IsFolder(to)) throw RuntimeError("Cannot copy to " + to + ": a folder of that name is there.");
    dry_.CopyFile(from, to, std::nullopt);
  }
  // The backup test comes first: a copy out of the journal's backups is told as restored whether
  // or not a file was at the target.
  changes_.push_back({IsBackup(from) ? FileChange::Kind::kFileRestored
                      : existed      ? FileChange::Kind::kFileReplaced
                                     : FileChange::Kind::kFileCreated,
                      to, std::nullopt});
}

std::string ChangeRecorder::ReadFile(const std::string& path) { return dry_.ReadFile(path); }

void ChangeRecorder::WriteFile(const std::string& path, std::string_view bytes) {
  Before(path);
  const bool existed = IsOrdinaryFile(path);
  // Has to be asked before this write is added to changes_. An earlier change to the path makes
  // this write a restoring one: the first WriteFile to a new path is told as created, a second as
  // restored.
  const bool restoring = Written(path);
  if (mode_ == Mode::kApply) {
    inner_.WriteFile(path, bytes);
  } else {
    dry_.WriteFile(path, std::string(bytes));
  }
  if (restoring) {
    changes_.push_back({FileChange::Kind::kFileRestored, path, std::nullopt});
  } else {
    NoteWrite(path, existed, {}, {});
  }
}

std::unique_ptr<FileView> ChangeRecorder::ViewFile(const std::string& path) {
  // A file the dry run wrote is read through it; any other as the machine maps it.
  const DryOverlay::Place place = dry_.Find(path);
  if (place.kind == DryOverlay::Place::Kind::kInner) return inner_.ViewFile(place.innerPath);
  // The qualified name calls the base class's version; a plain ViewFile call would come back here
  // without end.
  return FileSystem::ViewFile(path);
}

std::unique_ptr<PreparedWrite> ChangeRecorder::PrepareWrite(const std::string& path,
                                                            std::vector<std::string_view> pieces) {
  std::unique_ptr<PreparedWrite> inner;
  // The inner write gets its own copy of the views, since they are moved into the RecordedWrite
  // below. Nothing is noted until Commit, so a write that is prepared and dropped leaves no entry.
  if (mode_ == Mode::kApply) inner = inner_.PrepareWrite(path, pieces);
  return std::make_unique<RecordedWrite>(*this, path, std::move(pieces), std::move(inner));
}

std::unique_ptr<FileLock> ChangeRecorder::TryLockFile(const std::string& path) {
  // The caller gets a real object, not null, and so goes on as if it held the lock.
  if (mode_ == Mode::kDryRun) return std::make_unique<NoLock>();
  return inner_.TryLockFile(path);
}

Digest ChangeRecorder::CopyFileWithDigest(const std::string& from, const std::string& to) {
  if (mode_ == Mode::kApply) {
    const bool existed = ExistsAfter(Before(to), to);
    const Digest digest = inner_.CopyFileWithDigest(from, to);
    // Copying has read the source anyway, so its digest is kept in case the source itself is
    // changed next.
    known_[from] = digest;
    changes_.push_back(
        {existed ? FileChange::Kind::kFileReplaced : FileChange::Kind::kFileCreated, to, std::nullopt});
    return digest;
  }
  CopyFile(from, to);
  const std::optional<Digest> digest = DigestFile(from);
  if (!digest) throw RuntimeError("Cannot copy " + from + ": there is no such file.");
  // Tells the overlay of the same copy again, this time with the digest. CopyFile above has
  // already made the checks and the entry in changes_, so the copy is noted once.
  dry_.CopyFile(from, to, digest);
  return *digest;
}

std::vector<Digest> ChangeRecorder::CopyFilesWithDigests(const std::string& from,
                                                         const std::vector<std::string>& names,
                                                         const std::string& to) {
  if (mode_ == Mode::kDryRun) return FileSystem::CopyFilesWithDigests(from, names, to);
  // Passed on as one call, so that the platform does what the copies of one folder share once.
  std::vector<bool> existed;
  existed.reserve(names.size());
  // All targets are asked about before the single call below, after which every copied one would
  // exist. The answers keep the order of names, which the loop after the copy relies on.
  for (const std::string& name : names)
    existed.push_back(ExistsAfter(Before(to + "\\" + name), to + "\\" + name));
  const std::vector<Digest> digests = inner_.CopyFilesWithDigests(from, names, to);
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (at < digests.size()) known_[from + "\\" + names[at]] = digests[at];
    changes_.push_back({existed[at] ? FileChange::Kind::kFileReplaced : FileChange::Kind::kFileCreated,
                        to + "\\" + names[at], std::nullopt});
  }
  return digests;
}

std::optional<Digest> ChangeRecorder::DigestFile(const std::string& path) {
  std::optional<Digest> digest = dry_.DigestFile(path);
  // Remembered only in apply mode, as Before does not use known_ in a dry run.
  if (digest && mode_ == Mode::kApply) known_[path] = *digest;
  return digest;
}

void ChangeRecorder::DeleteFile(const std::string& path) {
  Before(path);
  if (mode_ == Mode::kApply) {
    inner_.DeleteFile(path);
  } else {
    dry_.Delete(path);
  }
  changes_.push_back({FileChange::Kind::kFileDeleted, path, std::nullopt});
}

bool ChangeRecorder::RemoveFolder(const std::string& path) {
  Before(path);
  const bool removed = mode_ == Mode::kApply ? inner_.RemoveFolder(path) : dry_.RemoveFolder(path);
  // A folder that was not removed gives no entry. Before has noted it all the same, which does no
  // harm, as Left drops a path whose standing is unchanged.
  if (removed) changes_.push_back({FileChange::Kind::kFolderRemoved, path, std::nullopt});
  return removed;
}

void ChangeRecorder::MoveFile(const std::string& from, const std::string& to) {
  Before(from);
  Before(to);
  // Asked before the move, after which something would be at the target in any case.
  const bool existed = Exists(to);
  if (mode_ == Mode::kApply) {
    inner_.MoveFile(from, to);
  } else {
    dry_.Move(from, to);
  }
  changes_.push_back({FileChange::Kind::kFileDeleted, from, std::nullopt});
  changes_.push_back(
      {existed ? FileChange::Kind::kFileReplaced : FileChange::Kind::kFileCreated, to, std::nullopt});
}

// Only the two folders are noted for Left, which so tells the move as one folder gone and one
// made, while changes_ also names the files inside. They have to be listed before the move, when
// the old path can still be read.
void ChangeRecorder::MoveFolder(const std::string& from, const std::string& to) {
  Before(from);
  Before(to);
  // The files that go with the folder, each told as moved, so that a log names every file taken away.
  std::vector<std::string> inside;
  std::vector<std::string> folders{""};
  try {
    // The list grows while it is walked, level by level. With x.txt and sub\y.txt inside, the
    // first turn adds x.txt to the files and "sub" to the folders, and the second adds sub\y.txt.
    for (std::size_t at = 0; at < folders.size(); ++at) {
      // A copy, not a reference, because push_back below can move the strings of the list
      // elsewhere.
      const std::string below = folders[at];
      const std::string folder = below.empty() ? from : from + "\\" + below;
      const std::vector<std::string> files = ListFiles(folder);
      for (const std::string& file : files) inside.push_back(below.empty() ? file : below + "\\" + file);
      for (const std::string& entry : ListEntries(folder)) {
        // An entry that ListFiles did not name is taken for a folder and walked in a later turn.
        if (std::find(files.begin(), files.end(), entry) == files.end())
          folders.push_back(below.empty() ? entry : below + "\\" + entry);
      }
    }
  } catch (const RuntimeError&) {
    // Unlisted, the folder is told alone; the move itself reports what stops it.
  }
  if (mode_ == Mode::kApply) {
    inner_.MoveFolder(from, to);
  } else {
    dry_.Move(from, to);
  }
  // The entries follow the order a real removal would need: files leave before their folder, and
  // the new folder is there before its files.
  for (const std::string& file : inside) {
    changes_.push_back({FileChange::Kind::kFileDeleted, from + "\\" + file, std::nullopt});
  }
  changes_.push_back({FileChange::Kind::kFolderRemoved, from, std::nullopt});
  changes_.push_back({FileChange::Kind::kFolderCreated, to, std::nullopt});
  for (const std::string& file : inside) {
    changes_.push_back({FileChange::Kind::kFileCreated, to + "\\" + file, std::nullopt});
  }
}

Digest ChangeRecorder::CopyFileDurably(const std::string& from, const std::string& to) {
  // CopyFileWithDigest tells a dry run the same way, as its CopyFile also sorts out backups, and
  // there is nothing to make durable.
  if (mode_ == Mode::kDryRun) return CopyFileWithDigest(from, to);
  const bool existed = ExistsAfter(Before(to), to);
  const Digest digest = inner_.CopyFileDurably(from, to);
  changes_.push_back({IsBackup(from) ? FileChange::Kind::kFileRestored
                      : existed      ? FileChange::Kind::kFileReplaced
                                     : FileChange::Kind::kFileCreated,
                      to, std::nullopt});
  return digest;
}

void ChangeRecorder::FlushFolder(const std::string& path) {
  if (mode_ == Mode::kApply) inner_.FlushFolder(path);
}

void ChangeRecorder::FlushFiles(const std::vector<std::string>& paths) {
  if (mode_ == Mode::kApply) inner_.FlushFiles(paths);
}

void ChangeRecorder::NoteWrite(const std::string& path, bool existed, std::string_view before,
                               std::string_view after) {
  FileChange change{existed ? FileChange::Kind::kFileReplaced : FileChange::Kind::kFileCreated, path,
                    std::nullopt};
  // The lines are compared only on request; otherwise callers may pass empty texts.
  if (withLines_) change.lines = ChangedLines(before, after);
  changes_.push_back(std::move(change));
}

// Any earlier entry for exactly this path counts, a deletion too, except the making of a folder.
bool ChangeRecorder::Written(const std::string& path) const {
  return std::any_of(changes_.begin(), changes_.end(), [&](const FileChange& change) {
    return change.path == path && change.kind != FileChange::Kind::kFolderCreated;
  });
}

}  // namespace bnx
