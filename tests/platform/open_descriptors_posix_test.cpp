// Every call of the POSIX file layer, whether it succeeds or fails, closes what it opened: a package of
// thousands of files must not run the program out of descriptors.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "platform/file_system_posix.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// Counts the entries of /proc/self/fd, which lists this process's open descriptors. The iterator's
// own descriptor is listed too, but it adds the same one to every count, so two counts can be
// compared directly.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// The cases run in order on one shared tree and build on each other: "copy over a file" finds a
// target only because "copy to a new name" has made Sprite\a.dat.
TEST(OpenDescriptors, EveryCallClosesWhatItOpenedWhetherItSucceedsOrFails) {
  TempFolder temp;
  PosixFileSystem fs;
  const auto at = [&](const std::string& relative) { return temp.str() + "\\" + relative; };
  // Made in lower case but asked for below as Data\Data.txt, so the reads succeed only if the file
  // layer matches names without regard to case.
  temp.Write("data/data.txt", "table\r\n");
  temp.Write("data/empty.txt", "");
  temp.Write("files/a.dat", "a");
  temp.Write("files/b.dat", "b");
  temp.MakeFolder("sprite");

  // A call throws its result away, so a view, prepared write or lock is destroyed before the
  // descriptors are counted again.
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"read", [&] { (void)fs.ReadFile(at("Data\\Data.txt")); }},
      {"read of a folder", [&] { (void)fs.ReadFile(at("Sprite")); }},
      {"read of a missing file", [&] { (void)fs.ReadFile(at("Data\\None.txt")); }},
      {"mapped view", [&] { (void)fs.ViewFile(at("Data\\Data.txt")); }},
      {"view read into memory", [&] { (void)fs.ViewFile(at("Data\\Empty.txt")); }},
      {"listing", [&] { (void)fs.ListEntries(at("Data")); }},
      {"write", [&] { fs.WriteFile(at("Data\\Data.txt"), "new\r\n"); }},
      {"write over a folder", [&] { fs.WriteFile(at("Sprite"), "x"); }},
      {"prepared write dropped", [&] { (void)fs.PrepareWrite(at("Data\\Data.txt"), {"dropped"}); }},
      {"copy to a new name", [&] { fs.CopyFile(at("Files\\a.dat"), at("Sprite\\a.dat")); }},
      {"copy over a file", [&] { fs.CopyFile(at("Files\\b.dat"), at("Sprite\\a.dat")); }},
      {"copy of a missing file", [&] { fs.CopyFile(at("Files\\none.dat"), at("Sprite\\none.dat")); }},
      {"copies into a folder",
       [&] {
         fs.CopyFiles(at("Files"), {"a.dat", "b.dat"}, at("Sprite"));
       }},
      {"copy into a missing folder", [&] { fs.CopyFiles(at("Files"), {"a.dat"}, at("None")); }},
      {"lock taken and let go", [&] { (void)fs.TryLockFile(at("Data\\x.lock")); }},
      {"lock held by another",
       [&] {
         const auto held = fs.TryLockFile(at("Data\\x.lock"));
         // The second taker gives up after 30 ms with a null lock, as held lives until the lambda
         // returns.
         EXPECT_EQ(WaitForLock(fs, at("Data\\x.lock"), 30ms), nullptr);
       }},
      {"lock in a missing folder", [&] { (void)fs.TryLockFile(at("None\\x.lock")); }},
  };
  for (const Case& c : cases) {
    // Counted afresh for each case, so that a leak is blamed on the case that made it and not on
    // those after it.
    const std::size_t before = OpenDescriptors();
    try {
      c.call();
    } catch (const RuntimeError&) {
      // Failing calls are among the cases: what counts is what they leave open.
    }
    EXPECT_EQ(OpenDescriptors(), before) << c.name;
  }
}

}  // namespace
}  // namespace bnx
