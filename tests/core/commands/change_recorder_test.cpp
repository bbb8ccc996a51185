/*
 * Runs file steps through a recorder over real temporary folders and checks three views of them:
 * the log of changes made, the net difference from before, and what later steps read back. In
 * apply mode the steps reach the disk, and the tests compare the log, which grows with repeated
 * changes to a path, with what is left, where a path put back drops out. In dry-run mode the disk
 * must keep its snapshot while the recorder answers as if the steps had been done. A counting file
 * system placed under the recorder shows which calls get through to the machine. The last test
 * checks the line comparison on its own, from pairs of texts.
 */
#include "core/commands/change_recorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/errors.hpp"
#include "forwarding_file_system.hpp"
#include "native_file_system.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::NativeFileSystem;
using testing::TempFolder;
using Kind = FileChange::Kind;

// The log and the remainder answer different questions. old.txt goes "old", "replaced", "old",
// which logs two changes, a replacement and a restoration, yet leaves nothing behind. So four
// changes are logged and two paths remain, the new folder and the copy inside it.
TEST(ChangeRecorder, Apply_NotesEachChange_AndDropsAFilePutBackFromWhatIsLeft) {
  TempFolder folder;
  folder.Write("old.txt", "old");
  folder.Write("source.txt", "new");
  NativeFileSystem native;
  ChangeRecorder recorder(native, ChangeRecorder::Mode::kApply, false);
  const std::string root = folder.str();
  recorder.CreateFolder(root + "\\made");
  recorder.CopyFile(root + "\\source.txt", root + "\\made\\copy.txt");
  recorder.PrepareWrite(root + "\\old.txt", {"replaced"})->Commit();
  EXPECT_EQ(folder.Read("old.txt"), "replaced");
  recorder.WriteFile(root + "\\old.txt", "old");

  const std::vector<FileChange>& changes = recorder.Changes();
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].kind, Kind::kFolderCreated);
  EXPECT_EQ(changes[1].kind, Kind::kFileCreated);
  EXPECT_EQ(changes[2].kind, Kind::kFileReplaced);
  EXPECT_EQ(changes[3].kind, Kind::kFileRestored);
  const std::vector<FileChange> left = recorder.Left();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].path, root + "\\made");
  EXPECT_EQ(left[1].path, root + "\\made\\copy.txt");
}

TEST(ChangeRecorder, Left_IsWhatDiffersFromBefore_ByTheFilesBytes) {
  TempFolder folder;
  folder.Write("game.dat", "the game's");
  folder.Write("other.dat", "other");
  folder.MakeFolder("sub");
  NativeFileSystem native;
  ChangeRecorder recorder(native, ChangeRecorder::Mode::kApply, false);
  const std::string root = folder.str();
  // Moved aside and back, as an uninstall that cannot finish puts its files back.
  recorder.MoveFile(root + "\\game.dat", root + "\\trash.dat");
  // After the two moves neither path differs: game.dat holds its first bytes again and trash.dat,
  // absent at the start, is absent once more.
  recorder.MoveFile(root + "\\trash.dat", root + "\\game.dat");
  // Replaced, then given its bytes back by a copy of its backup.
  recorder.CopyFile(root + "\\game.dat", root + "\\backup.dat");
  // other.dat passes through "other", "new", "the game's" and "other" again. Bytes alone decide,
  // so it counts as unchanged although it was written three times and by different calls.
  recorder.PrepareWrite(root + "\\other.dat", {"new"})->Commit();
  recorder.CopyFile(root + "\\backup.dat", root + "\\other.dat");
  recorder.WriteFile(root + "\\other.dat", "other");
  // The backup was made by this run, so deleting it cancels its creation and it must not show up
  // as a deleted file.
  recorder.DeleteFile(root + "\\backup.dat");
  // A folder removed and made again.
  recorder.RemoveFolder(root + "\\sub");
  recorder.CreateFolder(root + "\\sub");
  EXPECT_TRUE(recorder.Left().empty());

  // What truly differs, each once, in the order first changed.
  recorder.WriteFile(root + "\\other.dat", "changed");
  // game.dat is changed here after other.dat, but it still comes first in the result, because its
  // place was fixed by the move at the start of the test. Sorting by the latest change would swap
  // the first two entries.
  recorder.DeleteFile(root + "\\game.dat");
  recorder.CreateFolder(root + "\\made");
  const std::vector<FileChange> left = recorder.Left();
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].path, root + "\\game.dat");
  EXPECT_EQ(left[0].kind, Kind::kFileDeleted);
  EXPECT_EQ(left[1].path, root + "\\other.dat");
  EXPECT_EQ(left[1].kind, Kind::kFileReplaced);
  EXPECT_EQ(left[2].path, root + "\\made");
  EXPECT_EQ(left[2].kind, Kind::kFolderCreated);

  // A dry run changes nothing, so nothing is left.
  ChangeRecorder dry(native, ChangeRecorder::Mode::kDryRun, false);
  // The made folder is really on disk by now, so this copy has a valid target. The write after it
  // replaces a file that exists for the dry run alone, and neither step may count as something
  // left.
  dry.CopyFile(root + "\\other.dat", root + "\\made\\copy.dat");
  dry.WriteFile(root + "\\made\\copy.dat", "again");
  EXPECT_TRUE(dry.Left().empty());
}

// Counts what reaches the machine: the batched copies, and every file read (a digest is a read).
struct CountingFileSystem : testing::ForwardingFileSystem {
  using ForwardingFileSystem::ForwardingFileSystem;
  // Sits between the recorder and the disk, so a batch that the recorder split into single copies
  // would leave this count too low.
  std::vector<Digest> CopyFilesWithDigests(const std::string& from, const std::vector<std::string>& names,
                                           const std::string& to) override {
    ++batches;
    return Inner().CopyFilesWithDigests(from, names, to);
  }
  std::string ReadFile(const std::string& path) override {
    reads.push_back(path);
    return Inner().ReadFile(path);
  }
  // The comma operator notes the path first and then returns the inner file system's answer, so
  // the lookup is counted without altering its result.
  bool Exists(const std::string& path) override { return Asked(path), Inner().Exists(path); }
  bool IsFolder(const std::string& path) override { return Asked(path), Inner().IsFolder(path); }
  bool IsFileEvenHidden(const std::string& path) override {
    return Asked(path), Inner().IsFileEvenHidden(path);
  }
  void Asked(const std::string& path) { asked.push_back(path); }
  int batches = 0;
  std::vector<std::string> reads;
  std::vector<std::string> asked;  // what was looked up
};

// A folder's copies reach the machine as one call, are told as created or replaced by what was there,
// and a file that was not there before is neither read before its copy nor after it to tell what is left;
// nothing is asked about the files of a folder the run made before they are copied.
TEST(ChangeRecorder, AFoldersCopiesPassOnAsOneCall_AndNewFilesAreNotRead) {
  TempFolder folder;
  folder.Write("src/a.bmp", "a");
  folder.Write("src/b.bmp", "b");
  folder.Write("dst/a.bmp", "old a");
  NativeFileSystem native;
  CountingFileSystem counting(native);
  ChangeRecorder recorder(counting, ChangeRecorder::Mode::kApply, false);
  const std::string root = folder.str();
  // The two names cover both cases in the first batch: dst already has a.bmp, which is replaced,
  // and has no b.bmp, which is created.
  const std::vector<std::string> names{"a.bmp", "b.bmp"};

  const std::vector<Digest> into = recorder.CopyFilesWithDigests(root + "\\src", names, root + "\\dst");
  recorder.CreateFolder(root + "\\made");
  const std::vector<Digest> made = recorder.CopyFilesWithDigests(root + "\\src", names, root + "\\made");
  // The pattern ends in a backslash, so lookups of the made folder itself are allowed and just
  // those of paths inside it fail. The loop has to run before the third batch, whose lookups are
  // left unrestricted.
  for (const std::string& path : counting.asked) EXPECT_EQ(path.find("\\made\\"), std::string::npos) << path;
  // The second copy of a file this run made replaces it.
  recorder.CopyFilesWithDigests(root + "\\src", {"b.bmp"}, root + "\\made");

  EXPECT_EQ(counting.batches, 3);
  // Both batches copy the same sources, so their digests agree, and they come in the order of the
  // names: index 1 belongs to b.bmp.
  EXPECT_EQ(into, made);
  EXPECT_EQ(into[1], DigestOf("b"));
  EXPECT_EQ(folder.Read("made/b.bmp"), "b");
  const std::vector<FileChange>& changes = recorder.Changes();
  // Two changes from the first batch, one for the folder, two from the second batch and one from
  // the third make six. A batch is thus logged file by file, though it was passed on as one call.
  ASSERT_EQ(changes.size(), 6u);
  EXPECT_EQ(changes[0].kind, Kind::kFileReplaced);
  EXPECT_EQ(changes[1].kind, Kind::kFileCreated);
  EXPECT_EQ(changes[3].kind, Kind::kFileCreated);
  EXPECT_EQ(changes[4].kind, Kind::kFileCreated);
  EXPECT_EQ(changes[5].path, root + "\\made\\b.bmp");
  EXPECT_EQ(changes[5].kind, Kind::kFileReplaced);

  const std::vector<FileChange> left = recorder.Left();
  // One fewer than the log, since b.bmp in the made folder was copied twice but is listed once.
  // The order is dst's two files, the made folder, then its two files, which puts made\a.bmp at
  // index 3.
  ASSERT_EQ(left.size(), 5u);
  EXPECT_EQ(left[0].path, root + "\\dst\\a.bmp");
  EXPECT_EQ(left[0].kind, Kind::kFileReplaced);
  EXPECT_EQ(left[3].path, root + "\\made\\a.bmp");
  EXPECT_EQ(left[3].kind, Kind::kFileCreated);
  // Only the file that was there before was read, before its copy and after it.
  const std::vector<std::string> expected(2, root + "\\dst\\a.bmp");
  std::vector<std::string> gameReads;
  // Reads of the sources are left out, because the rule under test concerns the files being
  // overwritten or created.
  for (const std::string& read : counting.reads)
    if (read.find("\\src\\") == std::string::npos) gameReads.push_back(read);
  EXPECT_EQ(gameReads, expected);
}

// Below a folder that is gone, nothing is asked about: it is all gone too.
TEST(ChangeRecorder, Left_BelowAFolderThatIsGone_AndAFileThatWasNotThere) {
  TempFolder folder;
  folder.Write("src/a.bmp", "a");
  NativeFileSystem native;
  ChangeRecorder recorder(native, ChangeRecorder::Mode::kApply, false);
  const std::string root = folder.str();
  recorder.CreateFolder(root + "\\made");
  recorder.CopyFilesWithDigests(root + "\\src", {"a.bmp"}, root + "\\made");
  recorder.DeleteFile(root + "\\made\\a.bmp");
  // The file has to go first, since a folder that holds files is not removed. Everything this run
  // made is then gone again, so all the steps cancel out.
  recorder.RemoveFolder(root + "\\made");
  EXPECT_TRUE(recorder.Left().empty());
}

TEST(ChangeRecorder, DryRun_ChangesNothing_ButTheCommandSeesItsOwnFolders) {
  TempFolder folder;
  folder.Write("source.txt", "new");
  folder.Write("table.txt", "a\r\nb\r\n");
  NativeFileSystem native;
  // This is the one recorder here built with true as its last argument, and the one whose line
  // changes are examined.
  ChangeRecorder recorder(native, ChangeRecorder::Mode::kDryRun, true);
  const std::string root = folder.str();
  const auto before = testing::SnapshotTree(folder.path());

  recorder.CreateFolder(root + "\\made");
  EXPECT_TRUE(recorder.IsFolder(root + "\\made"));
  recorder.CopyFile(root + "\\source.txt", root + "\\made\\copy.txt");
  // The three calls that throw show that a dry run still checks its steps: a target folder that is
  // missing, a source that is absent and a parent that is missing each fail. None of them may
  // leave an entry in the log.
  EXPECT_THROW(recorder.CopyFile(root + "\\source.txt", root + "\\missing\\copy.txt"), RuntimeError);
  EXPECT_THROW(recorder.CopyFile(root + "\\absent.txt", root + "\\made\\other.txt"), RuntimeError);
  EXPECT_THROW(recorder.CreateFolder(root + "\\missing\\deeper"), RuntimeError);
  recorder.PrepareWrite(root + "\\table.txt", {"a\r\nnew\r\nb\r\n\r\n"})->Commit();
  // The lock is granted, but no lock file may appear in the snapshot and no change is logged for
  // it.
  EXPECT_NE(recorder.TryLockFile(root + "\\lock"), nullptr);

  EXPECT_EQ(testing::SnapshotTree(folder.path()), before);
  const std::vector<FileChange>& changes = recorder.Changes();
  // Just the folder, the copy and the table write count. The table goes from a, b to a, new, b and
  // an empty line, so one line is kept before the block, "new" is added, nothing is removed and
  // one empty line is gained at the end.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].kind, Kind::kFileCreated);
  ASSERT_TRUE(changes[2].lines.has_value());
  EXPECT_EQ(changes[2].lines->afterLine, 1u);
  EXPECT_EQ(changes[2].lines->added, std::vector<std::string>{"new"});
  EXPECT_TRUE(changes[2].lines->removed.empty());
  EXPECT_EQ(changes[2].lines->emptyLinesAtEnd, 1);
}

TEST(ChangeRecorder, DryRun_LaterStepsSeeWhatItDeletedMovedAndRemoved) {
  TempFolder folder;
  folder.Write("game/kept.txt", "kept");
  folder.Write("game/gone.txt", "gone");
  folder.Write("game/moved.txt", "moved");
  folder.Write("game/sub/inner.txt", "inner");
  folder.MakeFolder("game/empty");
  NativeFileSystem native;
  ChangeRecorder recorder(native, ChangeRecorder::Mode::kDryRun, false);
  const std::string game = folder.str() + "\\game";
  const auto before = testing::SnapshotTree(folder.path());

  recorder.DeleteFile(game + "\\gone.txt");
  recorder.MoveFile(game + "\\moved.txt", game + "\\sub\\moved.txt");
  // The folder carries along both a file really on disk, inner.txt, and one that is there because
  // of the dry move just before. Both must afterwards be found under sub2, a path the disk does
  // not have.
  recorder.MoveFolder(game + "\\sub", game + "\\sub2");
  EXPECT_TRUE(recorder.RemoveFolder(game + "\\empty"));
  EXPECT_FALSE(recorder.RemoveFolder(game + "\\sub2"));  // it holds files
  recorder.WriteFile(game + "\\kept.txt", "written");

  EXPECT_FALSE(recorder.Exists(game + "\\gone.txt"));
  // A deleted file gives no digest, although its bytes are still on disk.
  EXPECT_FALSE(recorder.DigestFile(game + "\\gone.txt").has_value());
  EXPECT_FALSE(recorder.IsFolder(game + "\\sub"));
  EXPECT_FALSE(recorder.IsFolder(game + "\\empty"));
  EXPECT_EQ(recorder.ReadFile(game + "\\sub2\\inner.txt"), "inner");
  EXPECT_EQ(recorder.ReadFile(game + "\\sub2\\moved.txt"), "moved");
  EXPECT_EQ(recorder.DigestFile(game + "\\sub2\\moved.txt"), DigestOf("moved"));
  EXPECT_EQ(recorder.ReadFile(game + "\\kept.txt"), "written");
  EXPECT_EQ(recorder.ViewFile(game + "\\kept.txt")->Bytes(), "written");
  auto sorted = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  };
  // Files and folders are listed together, with the deleted, moved and removed names gone. Sorting
  // keeps the test independent of the order in which names are returned.
  EXPECT_EQ(sorted(recorder.ListEntries(game)), (std::vector<std::string>{"kept.txt", "sub2"}));
  EXPECT_EQ(sorted(recorder.ListFiles(game + "\\sub2")),
            (std::vector<std::string>{"inner.txt", "moved.txt"}));
  // A copy of what the dry run wrote holds the written bytes.
  recorder.CopyFile(game + "\\kept.txt", game + "\\sub2\\copy.txt");
  EXPECT_EQ(recorder.ReadFile(game + "\\sub2\\copy.txt"), "written");
  EXPECT_EQ(testing::SnapshotTree(folder.path()), before);
}

// One pair of texts with the expected difference: a single block of removed and added lines after
// afterLine unchanged ones, and a signed change in the number of empty lines at the end.
struct LinesCase {
  const char* before;
  const char* after;
  std::size_t afterLine;
  std::vector<std::string> removed, added;
  long long emptyLinesAtEnd;
};

TEST(LineChanges, ChangedLines_OneBlockAndTheEmptyLinesAtTheEnd) {
  const LinesCase cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n", 2, {}, {}, 0},
      {"a\r\nc\r\n", "a\r\nb1\r\nb2\r\nc\r\n\r\n", 1, {}, {"b1", "b2"}, 1},
      {"a\r\nb\r\nc\r\n\r\n", "a\r\nc\r\n\r\n\r\n", 1, {"b"}, {}, 1},
      {"", "h\r\nx\r\n\r\n", 0, {}, {"h", "x"}, 1},
      {"a\r\n\r\n\r\n", "a\r\n", 1, {}, {}, -2},
      {"x\r\ny\r\n", "z\r\n", 0, {"x", "y"}, {"z"}, 0},
  };
  for (const LinesCase& c : cases) {
    const LineChanges changes = ChangedLines(c.before, c.after);
    EXPECT_EQ(changes.afterLine, c.afterLine) << c.after;
    EXPECT_EQ(changes.removed, c.removed) << c.after;
    EXPECT_EQ(changes.added, c.added) << c.after;
    EXPECT_EQ(changes.emptyLinesAtEnd, c.emptyLinesAtEnd) << c.after;
  }
}

}  // namespace
}  // namespace bnx
