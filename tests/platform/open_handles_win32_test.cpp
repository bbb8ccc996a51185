// Every call of the Windows file layer, whether it succeeds or fails, closes the files it opened: a
// handle left open would keep the player, the game and the next installer from replacing the file.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/windows_api.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// No handle is open on the file: it can be opened for reading and writing with nothing shared.
bool NobodyHolds(const std::string& path) {
  const HANDLE file =
      ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

TEST(OpenHandles, EveryCallClosesTheFilesItOpenedWhetherItSucceedsOrFails) {
  TempFolder temp;
  Win32FileSystem fs;
  const auto at = [&](const std::string& relative) { return temp.str() + "\\" + relative; };
  temp.Write("data/data.txt", "table\r\n");
  temp.Write("files/a.dat", "a");
  temp.MakeFolder("sprite");
  const std::string table = at("Data\\Data.txt");
  const std::string lock = at("Data\\x.lock");

  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> touched;
  };
  const std::vector<Case> cases = {
      {"read", [&] { (void)fs.ReadFile(table); }, {table}},
      {"write", [&] { fs.WriteFile(table, "new\r\n"); }, {table}},
      {"prepared write dropped", [&] { (void)fs.PrepareWrite(table, {"dropped"}); }, {table}},
      {"copy",
       [&] { fs.CopyFile(at("Files\\a.dat"), at("Sprite\\a.dat")); },
       {at("Files\\a.dat"), at("Sprite\\a.dat")}},
      {"lock taken and let go", [&] { (void)fs.TryLockFile(lock); }, {lock}},
      {"lock held by another",
       [&] {
         const auto held = fs.TryLockFile(lock);
         EXPECT_EQ(WaitForLock(fs, lock, 30ms), nullptr);
       },
       {lock}},
  };
  for (const Case& c : cases) {
    try {
      c.call();
    } catch (const RuntimeError&) {
      // Failing calls are among the cases: what counts is what they leave open.
    }
    for (const std::string& path : c.touched) EXPECT_TRUE(NobodyHolds(path)) << c.name << ": " << path;
  }
}

}  // namespace
}  // namespace bnx
