// The Linux program and the real Install.exe under Wine at work on one game folder at the same time, as
// a player who has both starts them: whichever holds the game folder's lock, the other waits for it (or
// reports the folder busy) and never takes the first one's install for an interrupted one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "temp_folder.hpp"

extern char** environ;

namespace bnx::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A started program, waited for by the test.
class Started {
 public:
  Started(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
          const fs::path& output) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") || text.starts_with("WINE"))
        continue;
      environment.push_back(text);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> args = argv;
    std::vector<char*> argp, envp;
    for (std::string& text : args) argp.push_back(text.data());
    argp.push_back(nullptr);
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Started() { Wait(); }

  bool Running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    Ended(status);
    return false;
  }
  int Wait() {
    if (pid_ > 0 && !ended_) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      Ended(status);
    }
    return code_;
  }
  std::chrono::steady_clock::time_point endedAt() const { return endedAt_; }

 private:
  void Ended(int status) {
    ended_ = true;
    endedAt_ = std::chrono::steady_clock::now();
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::chrono::steady_clock::time_point endedAt_;

  pid_t pid_ = -1;
  bool ended_ = false;
  int code_ = -1;
};

std::string ConfigOf(const std::string& name, const std::string& folder) {
  return "<Name>\r\n" + name +
         "\r\n</Name>\r\n<Creator>\r\nMe\r\n</Creator>\r\n<Description>\r\nQuick.\r\n</Description>\r\n"
         "<Image>\r\npicture.bmp\r\n</Image>\r\n<Type>\r\n0\r\n</Type>\r\n<Install>\r\nmany , sprite\\" +
         folder + "\r\n</Install>\r\n<Data>\r\nid: <id> file: data\\" + folder + ".dat\r\n</Data>\r\n";
}

std::string FileBytes(int i) { return "file " + std::to_string(i) + "\r\n"; }

constexpr const char* kTable = "<object>\r\nid: 1 file: data\\one.dat\r\n<object_end>\r\n";

class WineBesideLinux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(wineProgram_) || !fs::exists(prefix_ / "system.reg") || !fs::exists(wine_)) {
      GTEST_SKIP() << "skipped: needs Wine and the windows preset's build (" << wineProgram_
                   << "); scripts/test runs it once that is built";
    }
    for (const char* marker : {"bg", "sprite", "Data"}) game_.MakeFolder(marker);
    game_.Write("Data/Data.txt", kTable);
    // The Wine server started beforehand, so that the timing below is the programs' own.
    Started warm({wine_.string(), wineProgram_.string(), "--version"}, WineEnvironment(),
                 game_.path() / "warm.txt");
    ASSERT_EQ(warm.Wait(), 0);
    fs::remove(game_.path() / "warm.txt");
  }

  // A package of `count` small files beside a copy of `program`, in a folder of its own.
  void MakePackage(const Folder& folder, const fs::path& program, const std::string& name,
                   const std::string& into, int count) const {
    folder.Write("Files/Config.dat", ConfigOf(name, into));
    folder.MakeFolder("Files/many");
    for (int i = 0; i < count; ++i)
      WriteBytes(folder.path() / "Files" / "many" / ("f" + std::to_string(i) + ".dat"), FileBytes(i));
    fs::copy_file(program, folder.path() / program.filename());
  }

  // Every file of an item of `count` files is in the game with its bytes, and the ledger names it.
  void ExpectInstalled(const std::string& name, const std::string& into, int count) const {
    const fs::path folder = game_.path() / "sprite" / into;
    int present = 0;
    for (int i = 0; i < count; ++i) {
      const fs::path file = folder / ("f" + std::to_string(i) + ".dat");
      if (fs::exists(file) && ReadBytes(file) == FileBytes(i)) ++present;
    }
    EXPECT_EQ(present, count) << name;
    EXPECT_NE(game_.Read("Data/InstalledItems.txt").find("\r\n" + name + "\r\n"), std::string::npos) << name;
  }

  // Waits until the install that `holder` runs has begun its journal, which it does holding the lock.
  bool WaitForJournal(Started& holder) const {
    const fs::path journal = game_.path() / "Data" / "InstalledItems.journal";
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline && holder.Running()) {
      if (fs::exists(journal)) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  // What each installed is uninstalled again by the program that installed it, and the game folder is
  // as it was: no install was left half done or taken for an interrupted one.
  void ExpectEachUninstalls(bool bothInstalled) const {
    EXPECT_EQ(Started({wine_.string(), WineProgram(), "--uninstall", "--game", WineGame()}, WineEnvironment(),
                      wineFolder_.path() / "out.txt")
                  .Wait(),
              bothInstalled || wineInstalled_ ? 0 : 3)
        << ReadBytes(wineFolder_.path() / "out.txt");
    EXPECT_EQ(Started({(linuxFolder_.path() / "Install").string(), "--uninstall", "--game", game_.str()},
                      {"XDG_CONFIG_HOME=" + (linuxFolder_.path() / "config").string()},
                      linuxFolder_.path() / "out.txt")
                  .Wait(),
              bothInstalled || !wineInstalled_ ? 0 : 3)
        << ReadBytes(linuxFolder_.path() / "out.txt");
    std::map<std::string, std::string> tree = SnapshotTree(game_.path());
    tree.erase("Data/InstalledItems.lock");
    tree.erase("Data/InstalledItems.txt");  // the ledger's header stays
    // An uninstall leaves the blank line of the entry it removed.
    std::string table = tree["Data/Data.txt"];
    for (std::size_t blank; (blank = table.find("\r\n\r\n")) != std::string::npos;) table.erase(blank, 2);
    tree["Data/Data.txt"] = table;
    EXPECT_EQ(tree, (std::map<std::string, std::string>{
                        {"Data/", ""}, {"Data/Data.txt", kTable}, {"bg/", ""}, {"sprite/", ""}}));
  }

  std::vector<std::string> WineEnvironment() const {
    return {"WINEPREFIX=" + prefix_.string(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
  }
  std::string WineProgram() const { return (wineFolder_.path() / "Install.exe").string(); }
  // The game folder as a Windows program names it, on the drive Wine maps to the root.
  std::string WineGame() const {
    std::string path = "Z:" + game_.str();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }
  Started StartWine() const {
    return Started({wine_.string(), WineProgram(), "--install", "--game", WineGame()}, WineEnvironment(),
                   wineFolder_.path() / "out.txt");
  }
  Started StartLinux() const {
    return Started({(linuxFolder_.path() / "Install").string(), "--install", "--game", game_.str()},
                   {"XDG_CONFIG_HOME=" + (linuxFolder_.path() / "config").string()},
                   linuxFolder_.path() / "out.txt");
  }

  const fs::path wineProgram_ = fs::path(BNX_WINDOWS_BUILD) / "Install.exe";
  const fs::path prefix_ = fs::path(BNX_WINDOWS_BUILD) / "wineprefix";
  const fs::path wine_ = BNX_WINE;
  TempFolder game_, wineFolder_, linuxFolder_;
  bool wineInstalled_ = true;  // which one installed when only one did: the one that held the lock
};

// Waits for both, each one's end seen within a millisecond.
void WaitForBoth(Started& one, Started& other) {
  for (;;) {
    const bool oneRuns = one.Running();  // both asked each time, so that each end is seen when it comes
    if (!other.Running() && !oneRuns) return;
    std::this_thread::sleep_for(1ms);
  }
}

// The program that waited reports the folder busy once its patience ran out, or installs after the
// first one ended; the first one's install is whole either way.
void ExpectWaitedOrBusy(int code, const std::string& output) {
  EXPECT_TRUE(code == 0 || code == 4) << code << ": " << output;
  if (code == 4) {
    EXPECT_NE(output.find("Another installer is at work"), std::string::npos) << output;
  }
}

TEST_F(WineBesideLinux, TheLinuxProgramWaitsWhileInstallExeHoldsTheLock) {
  constexpr int kWineFiles = 2000;  // some seconds under Wine
  MakePackage(wineFolder_, wineProgram_, "Tora", "tora", kWineFiles);
  MakePackage(linuxFolder_, BNX_INSTALL_PROGRAM, "Kai", "kai", 10);
  Started wine = StartWine();
  ASSERT_TRUE(WaitForJournal(wine)) << ReadBytes(wineFolder_.path() / "out.txt");
  Started linux = StartLinux();
  ASSERT_TRUE(wine.Running()) << "Install.exe ended before the Linux program started: give it more files";
  WaitForBoth(wine, linux);
  const int linuxCode = linux.Wait();
  EXPECT_EQ(wine.Wait(), 0) << ReadBytes(wineFolder_.path() / "out.txt");
  ExpectInstalled("Tora", "tora", kWineFiles);
  ExpectWaitedOrBusy(linuxCode, ReadBytes(linuxFolder_.path() / "out.txt"));
  if (linuxCode == 0) {
    ExpectInstalled("Kai", "kai", 10);
  } else {
    EXPECT_LT(linux.endedAt(), wine.endedAt()) << "the Linux program gave up although Install.exe had ended";
  }
  ExpectEachUninstalls(linuxCode == 0);
}

TEST_F(WineBesideLinux, InstallExeWaitsWhileTheLinuxProgramHoldsTheLock) {
  constexpr int kLinuxFiles = 40000;  // some seconds for the Linux program, more than Wine needs to start
  MakePackage(linuxFolder_, BNX_INSTALL_PROGRAM, "Kai", "kai", kLinuxFiles);
  MakePackage(wineFolder_, wineProgram_, "Tora", "tora", 10);
  wineInstalled_ = false;
  Started linux = StartLinux();
  ASSERT_TRUE(WaitForJournal(linux)) << ReadBytes(linuxFolder_.path() / "out.txt");
  const auto wineStarted = std::chrono::steady_clock::now();
  Started wine = StartWine();
  WaitForBoth(wine, linux);
  // Install.exe reaches the lock well within a second of its start.
  ASSERT_GT(linux.endedAt() - wineStarted, 1s) << "the Linux program ended too soon: give it more files";
  const int wineCode = wine.Wait();
  EXPECT_EQ(linux.Wait(), 0) << ReadBytes(linuxFolder_.path() / "out.txt");
  ExpectInstalled("Kai", "kai", kLinuxFiles);
  ExpectWaitedOrBusy(wineCode, ReadBytes(wineFolder_.path() / "out.txt"));
  if (wineCode == 0) {
    ExpectInstalled("Tora", "tora", 10);
  }
  ExpectEachUninstalls(wineCode == 0);
}

}  // namespace
}  // namespace bnx::testing
