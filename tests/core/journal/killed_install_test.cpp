// An install killed at any of its writes, in a child process, is put back by the next start: the game
// folder is then byte for byte as before the install or as after it.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/journal/journal_recovery.hpp"
#include "core/window/startup.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::SnapshotTree;
using testing::Tags;
using Tree = std::map<std::string, std::string>;

// Kills its own process with SIGKILL at the Nth write, before the write is done.
class KillingFileSystem : public testing::ForwardingFileSystem {
 public:
  KillingFileSystem(FileSystem& inner, int killAt) : ForwardingFileSystem(inner), killAt_(killAt) {}
  int writes = 0;

  void CreateFolder(const std::string& path) override { Count(), ForwardingFileSystem::CreateFolder(path); }
  void CopyFile(const std::string& from, const std::string& to) override {
    Count(), ForwardingFileSystem::CopyFile(from, to);
  }
  void WriteFile(const std::string& path, std::string_view bytes) override {
    Count(), ForwardingFileSystem::WriteFile(path, bytes);
  }
  void DeleteFile(const std::string& path) override { Count(), ForwardingFileSystem::DeleteFile(path); }
  bool RemoveFolder(const std::string& path) override {
    Count();
    return ForwardingFileSystem::RemoveFolder(path);
  }
  void MoveFile(const std::string& from, const std::string& to) override {
    Count(), ForwardingFileSystem::MoveFile(from, to);
  }
  void MoveFolder(const std::string& from, const std::string& to) override {
    Count(), ForwardingFileSystem::MoveFolder(from, to);
  }

 private:
  void Count() {
    if (++writes == killAt_) ::kill(::getpid(), SIGKILL);
  }
  int killAt_;
};

Tree GameTree(const InstallerFixture& sandbox) {
  Tree tree = SnapshotTree(sandbox.game.path());
  tree.erase("Data/InstalledItems.lock");
  return tree;
}

// A package of many files in sub-folders that replaces two of the game's files.
struct KilledInstall : InstallerFixture {
  std::unique_ptr<InstallerFixture> run;
  KilledInstall() : InstallerFixture(FighterTags()) {
    game.Write("sprite/own.dat", "the game's own");
    game.Write("bg/b.bmp", "the game's own background");
    Tags tags = FighterTags();
    tags["Install"] =
        "pics , sprite\\pics\r\npics\\more , sprite\\pics\\more\r\nback , bg\r\nzed.dat , sprite\\own.dat";
    run = std::make_unique<InstallerFixture>(*this, "pack", tags);
    for (int i = 0; i < 20; ++i)
      run->Package("pics/p" + std::to_string(i) + ".bmp", std::string(100 + i, 'p'));
    for (int i = 0; i < 5; ++i) run->Package("pics/more/m" + std::to_string(i) + ".bmp", "m");
    run->Package("back/b.bmp", "new background");
    run->Package("zed.dat", "zed bytes");
  }
  // Runs the install in a child killed at write `killAt` (0: never); true when it was killed.
  bool InstallKilledAt(int killAt, int* writes = nullptr) {
    const pid_t child = ::fork();
    if (child == 0) {
      KillingFileSystem killing(run->fs, killAt);
      Session killed = run->SessionWith(killing);
      const Outcome outcome = testing::RunCommand(InstallCommand, killed).kind;
      ::_exit(outcome == Outcome::kEnded ? (writes ? std::min(killing.writes, 200) : 0) : 201);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (writes && WIFEXITED(status)) *writes = WEXITSTATUS(status);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
};

TEST(KilledInstall, TheNextStartPutsTheFolderBackAfterAKillAtAnyWrite) {
  Tree before, done;
  int writes = 0;
  {
    KilledInstall clean;
    before = GameTree(clean);
    ASSERT_FALSE(clean.InstallKilledAt(0, &writes));
    ASSERT_GT(writes, 30);
    ASSERT_LT(writes, 200);
    done = GameTree(clean);
    ASSERT_NE(done, before);
  }
  for (int killAt = 1; killAt <= writes; ++killAt) {
    KilledInstall f;
    ASSERT_TRUE(f.InstallKilledAt(killAt)) << killAt;
    // The next start on the folder.
    testing::RecordingWindow window;
    testing::MemorySettings settings;
    settings.Set("bnxItemsInstaller", "bnxpath", "1", f.game.str());
    Session session{window, f.run->fs, settings, {}, {}, {}};
    RunStartup(session, (f.temp.path() / "pack").string());
    const Tree after = GameTree(f);
    EXPECT_TRUE(after == before || after == done) << "killed at write " << killAt;
    EXPECT_FALSE(HasUnfinishedEntry(f.run->fs, f.game.str())) << killAt;
  }
}

}  // namespace
}  // namespace bnx
#endif
