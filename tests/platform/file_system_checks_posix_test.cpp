// The POSIX file layer's checks and clean-ups around the commands' writes: names matched without case,
// copies cut short, the real place of a path, paths as the file system has them, and what killed runs
// leave behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "core/errors.hpp"
#include "platform/file_system_posix.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

class FileSystemChecksPosixTest : public ::testing::Test {
 protected:
  TempFolder temp;
  PosixFileSystem fs;
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
};

TEST_F(FileSystemChecksPosixTest, CaseIsIgnoredForTheLettersAloneUpToTheirEdges) {
  // Beside each letter at the ends of the alphabet stand the signs whose codes differ from a letter's
  // by the same bit as its other case: they are never matched with one another.
  struct Case {
    const char* onDisk;
    const char* asked;
    bool found;
  } cases[] = {
      {"z", "Z", true},  {"Z", "z", true},  {"a", "A", true},     {"A", "a", true},
      {"[", "{", false}, {"{", "[", false}, {"@", "`", false},    {"`", "@", false},
      {"]", "}", false}, {"^", "~", false}, {"_", "\x7f", false},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write(std::string("dir/") + c.onDisk + ".txt", "x");
    folder.Write(std::string(c.onDisk) + "/inner.txt", "y");
    const std::string dir = folder.str() + "\\dir\\";
    // The last name of a path, looked up in its listed folder.
    EXPECT_EQ(fs.IsOrdinaryFile(dir + c.asked + ".txt"), c.found) << c.onDisk << " asked as " << c.asked;
    // A folder on the way, looked up component by component.
    EXPECT_EQ(fs.IsOrdinaryFile(folder.str() + "\\" + c.asked + "\\inner.txt"), c.found)
        << c.onDisk << " asked as " << c.asked;
    // Many names copied into one folder at once.
    folder.Write("src/" + std::string(c.asked) + ".txt", "new");
    fs.CopyFiles(folder.str() + "\\src", {std::string(c.asked) + ".txt"}, folder.str() + "\\dir");
    EXPECT_EQ(folder.Read(std::string("dir/") + c.onDisk + ".txt"), c.found ? "new" : "x")
        << c.onDisk << " asked as " << c.asked;
  }
}

TEST_F(FileSystemChecksPosixTest, ACopyToANewNameCutShortLeavesNoFile) {
  temp.Write("big.bin", std::string(1 << 16, 'b'));
  temp.MakeFolder("game");
  // A file-size limit stops the copy midway, as a full disk would; its signal would end the process.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string cause;
  try {
    fs.CopyFile(At("big.bin"), At("game\\big.bin"));
  } catch (const RuntimeError& error) {
    cause = error.Cause();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(cause, std::strerror(EFBIG));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "game" / "big.bin"));
  EXPECT_TRUE(std::filesystem::is_empty(temp.path() / "game"));
}

TEST_F(FileSystemChecksPosixTest, FailuresTellTheirCauseAndShowThePathAsTheFileSystemHasIt) {
  temp.Write("data/data.txt", "table");
  EXPECT_EQ(fs.DisplayPath(At("Data\\Data.txt")), temp.str() + "/data/data.txt");
  EXPECT_EQ(fs.DisplayPath(At("Data/New\\x.txt")), temp.str() + "/data/New/x.txt");
  try {
    fs.ReadFile(At("Data\\Missing.txt"));
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot read the file '" + temp.str() + "/data/Missing.txt': " + std::strerror(ENOENT));
    EXPECT_TRUE(error.Missing());
    EXPECT_EQ(error.Cause(), std::strerror(ENOENT));
  }
}

// Where a path leads, every link followed, and where the entry it names lies itself (what a deletion
// takes away: a link, never what it leads to).
TEST_F(FileSystemChecksPosixTest, APathLiesInsideAFolderOnlyWhereItsLinksLeadInside) {
  temp.MakeFolder("game/sprite");
  temp.Write("elsewhere/victim.txt", "the player's");
  std::filesystem::create_symlink(temp.path() / "elsewhere" / "victim.txt",
                                  temp.path() / "game" / "to_victim");
  std::filesystem::create_directory_symlink(temp.path() / "elsewhere", temp.path() / "game" / "out");
  std::filesystem::create_directory_symlink(temp.path() / "game" / "sprite", temp.path() / "game" / "in");
  std::filesystem::create_symlink(temp.path() / "nothing", temp.path() / "game" / "nowhere");
  std::filesystem::create_directory_symlink(temp.path() / "game", temp.path() / "alias");
  const std::string game = At("game");
  struct Case {
    std::string path;
    bool inside;
    bool entryInside;
  } cases[] = {
      {At("game\\sprite\\new.bmp"), true, true},
      {At("game\\Sprite\\deeper\\new.bmp"), true, true},
      {At("game\\in\\x.bmp"), true, true},
      {At("game"), true, true},
      {At("game\\out"), false, true},
      {At("game\\out\\x.bmp"), false, false},
      {At("game\\OUT\\deeper\\x.bmp"), false, false},
      {At("game\\out\\victim.txt"), false, false},
      {At("game\\to_victim"), false, true},
      {At("game\\nowhere"), false, true},
      {At("game\\sprite\\..\\..\\elsewhere\\victim.txt"), false, false},
      {At("game\\out\\.."), false, false},
      {At("elsewhere\\x.bmp"), false, false},
      {At("gamer\\x.bmp"), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fs.LiesInside(c.path, game), c.inside) << c.path;
    EXPECT_EQ(fs.EntryLiesInside(c.path, game), c.entryInside) << c.path;
  }
  // A game folder reached through a link of its own is followed too.
  EXPECT_TRUE(fs.LiesInside(At("game\\sprite\\x.bmp"), At("alias")));
}

// Another installer makes and removes the lock file all the while: the file, whether there or not at
// the moment it is asked about, lies in the game folder every time.
TEST_F(FileSystemChecksPosixTest, AFileThatAnotherProgramMakesAndRemovesMeanwhileStaysInside) {
  temp.MakeFolder("game/Data");
  const std::filesystem::path lock = temp.path() / "game" / "Data" / "InstalledItems.lock";
  std::atomic<bool> done{false};
  std::thread other([&] {
    while (!done) {
      std::ofstream(lock).put('x');
      std::filesystem::remove(lock);
    }
  });
  int outside = 0;
  for (int ask = 0; ask < 20000; ++ask)
    outside += fs.LiesInside(At("game\\Data\\InstalledItems.lock"), At("game")) ? 0 : 1;
  done = true;
  other.join();
  EXPECT_EQ(outside, 0);
}

TEST_F(FileSystemChecksPosixTest, TheTemporaryFilesOfRunsNoLongerAliveAreRemovedAndNothingElse) {
  temp.Write("Data/data.txt", "table");
  // A run killed between writing its new table and moving it over the old one.
  const pid_t killed = ::fork();
  if (killed == 0) {
    auto write = fs.PrepareWrite(At("Data\\data.txt"), {std::string_view("new table")});
    ::_exit(0);  // no destructor runs, as in a run that is killed
  }
  ASSERT_GT(killed, 0);
  ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
  // A run still at work, and this one.
  const pid_t alive = ::fork();
  if (alive == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(alive, 0);
  const std::string living = TemporaryName("data.txt", alive, 0);
  const std::string own = TemporaryName("data.txt", ::getpid(), 0);
  const std::string dead = TemporaryName("data.txt", killed, 7);
  for (const std::string& name :
       {living, own, dead, std::string(".notes.bnx-x-1"), "data.txt.bnx-" + std::to_string(killed) + "-1",
        std::string(".data.txt.bnx-") + std::to_string(killed)}) {
    temp.Write("Data/" + name, "kept?");
  }
  const auto before = testing::SnapshotTree(temp.path());
  ASSERT_EQ(before.size(), 9u);  // the table, the killed run's file and the seven above

  fs.RemoveStaleTemporaries(At("data"));
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);

  std::map<std::string, std::string> expected = before;
  for (auto it = expected.begin(); it != expected.end();) {
    const std::string name = std::filesystem::path(it->first).filename().string();
    it = name.starts_with(".data.txt.bnx-" + std::to_string(killed) + "-") ? expected.erase(it)
                                                                           : std::next(it);
  }
  EXPECT_EQ(expected.size(), 7u);
  EXPECT_EQ(testing::SnapshotTree(temp.path()), expected);
}

TEST_F(FileSystemChecksPosixTest, AWriteProbeRefusesWhatAWriteWouldAndLeavesNothingBehind) {
  temp.Write("data/data.txt", "table");
  EXPECT_NO_THROW(fs.ProbeWrite(At("data\\data.txt")));
  EXPECT_NO_THROW(fs.ProbeWrite(At("data\\new.txt")));
  EXPECT_THROW(fs.ProbeWrite(At("data")), RuntimeError);
  EXPECT_THROW(fs.ProbeWrite(At("missing\\new.txt")), RuntimeError);
  ::chmod((temp.path() / "data" / "data.txt").c_str(), 0444);
  if (::access((temp.path() / "data" / "data.txt").c_str(), W_OK) != 0) {
    EXPECT_THROW(fs.ProbeWrite(At("data\\data.txt")), RuntimeError);
  }
  EXPECT_EQ(testing::SnapshotTree(temp.path()),
            (std::map<std::string, std::string>{{"data/", ""}, {"data/data.txt", "table"}}));
}

}  // namespace
}  // namespace bnx
