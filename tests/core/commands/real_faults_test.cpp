// Faults of a real machine during a command: a full disk, a read-only game folder, files that change
// between the installed check and the click, and inputs far beyond the usual sizes. Each ends with a
// clear message or the right result, and where a command failed the table and the ledger are
// byte-identical to before, with no temporary file left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "core/commands/path_limit.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/window/startup.hpp"
#include "core/window/window_events.hpp"
#include "installer_fixture.hpp"

#if defined(__linux__)
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace bnx {
namespace {

namespace fs = std::filesystem;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::kHeader;
using testing::kTable;
using testing::Outcome;
using testing::RunCommand;
using testing::SnapshotTree;
using testing::Tags;

bool Mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The names of every entry below a folder, so that a temporary file left behind shows.
std::set<std::string> NamesBelow(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : SnapshotTree(folder)) names.insert(name);
  return names;
}

std::string Lines(int count, const std::string& text) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += text + "\r\n";
  return lines;
}

#if defined(__linux__)
// A small tmpfs of its own below a temporary folder, unmounted at the end. Mounting needs root.
class Tmpfs {
 public:
  Tmpfs(const fs::path& where, std::size_t bytes) : where_(where) {
    fs::create_directories(where_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~Tmpfs() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  bool MakeReadOnly() const {
    return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  std::size_t Free() const {
    struct statvfs st;
    ::statvfs(where_.c_str(), &st);
    return static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
  }

 private:
  fs::path where_;
  bool mounted_ = false;
};
#endif

// A game folder on a tmpfs of `bytes`, with an installer run on it; the package stays outside.
struct MountedGame {
  testing::TempFolder root;
  fs::path game = root.path() / "disk" / "game";
#if defined(__linux__)
  Tmpfs disk{root.path() / "disk", 1 << 20};
#endif
  std::string skipReason;
  std::unique_ptr<InstallerFixture> run;  // its own temporary folder holds the package

  explicit MountedGame(const std::string& table) {
#if defined(__linux__)
    if (::geteuid() != 0) {
      skipReason = "mounting a small tmpfs needs root";
      return;
    }
    if (!disk.mounted()) {
      skipReason = "this machine refused to mount a tmpfs";
      return;
    }
    testing::MakeGameFolder(game, table);
    run = std::make_unique<InstallerFixture>();
    run->SetPackage(FighterTags());
    run->window.path = game.string();
#else
    (void)table;
    skipReason = "mounting a tmpfs is a Linux test";
#endif
  }
  std::string Table() const { return testing::ReadBytes(game / "Data" / "Data.txt"); }
#if defined(__linux__)
  std::size_t Free() const { return disk.Free(); }
  bool MakeReadOnly() const { return disk.MakeReadOnly(); }
#else
  std::size_t Free() const { return 0; }
  bool MakeReadOnly() const { return false; }
#endif
};

// A table whose rewrite cannot fit beside it on the 1 MB disk.
std::string LargeTable() { return std::string(kTable) + Lines(6000, std::string(96, 'x')); }

TEST(RealFaults, AFullDiskFailsTheInstallClearlyAndLeavesTableAndLedgerAsTheyWere) {
  // Beside an earlier ledger, and as the first install into a folder without one, which must not be
  // left with a ledger either.
  for (const bool hadLedger : {true, false}) {
    MountedGame mounted(LargeTable());
    if (!mounted.skipReason.empty()) GTEST_SKIP() << mounted.skipReason;
    if (hadLedger)
      testing::WriteBytes(mounted.game / "Data" / "InstalledItems.txt", std::string(kHeader) + "\r\n");
    const auto before = SnapshotTree(mounted.game);

    const HandlerOutcome result = RunCommand(InstallCommand, mounted.run->session);

    EXPECT_EQ(result.kind, Outcome::kFailed);
    EXPECT_TRUE(Mentions(result.error, "Data.txt") && Mentions(result.error, "No space left on device"))
        << result.error;
    const auto after = SnapshotTree(mounted.game);
    EXPECT_EQ(after.at("Data/Data.txt"), before.at("Data/Data.txt"));
    // The copied file is taken back; the lock file stays; nothing else is new, nor changed.
    std::set<std::string> expected = NamesBelow(mounted.game);
    EXPECT_EQ(expected.erase("Data/InstalledItems.lock"), 1u);
    std::set<std::string> beforeNames;
    for (const auto& [name, bytes] : before) beforeNames.insert(name);
    EXPECT_EQ(expected, beforeNames) << (hadLedger ? "beside a ledger" : "without a ledger");
    if (hadLedger) {
      EXPECT_EQ(after.at("Data/InstalledItems.txt"), before.at("Data/InstalledItems.txt"));
    }
  }
}

TEST(RealFaults, AFullDiskFailsTheUninstallClearlyAndLeavesTableAndLedgerAsTheyWere) {
  MountedGame mounted(std::string(kTable) + Lines(3000, std::string(96, 'x')));
  if (!mounted.skipReason.empty()) GTEST_SKIP() << mounted.skipReason;
  ASSERT_EQ(RunCommand(InstallCommand, mounted.run->session).kind, Outcome::kEnded);
  // Fill the disk until the table's rewrite cannot fit any more.
  const std::size_t free = mounted.Free();
  const std::size_t table = mounted.Table().size();
  ASSERT_GT(free, table / 2);
  testing::WriteBytes(mounted.root.path() / "disk" / "filler", std::string(free - table / 2, 'f'));
  const auto before = SnapshotTree(mounted.game);

  const HandlerOutcome result = RunCommand(UninstallCommand, mounted.run->session);

  EXPECT_EQ(result.kind, Outcome::kFailed);
  EXPECT_TRUE(Mentions(result.error, "Data.txt") && Mentions(result.error, "No space left on device"))
      << result.error;
  EXPECT_EQ(SnapshotTree(mounted.game), before);
}

TEST(RealFaults, AReadOnlyGameFolderIsReportedClearlyAndNothingChanges) {
  struct Case {
    const char* what;
    bool installedBefore;  // an install ran before the folder became read-only
    void (*command)(Session&);
    Outcome outcome;
    std::string mentions;  // in the run-time error, or the message shown
  } cases[] = {
      {"an install into a folder never used", false, InstallCommand, Outcome::kEnded,
       "Read-only file system"},
      {"an install beside an earlier one", true, InstallCommand, Outcome::kEnded, "Read-only file system"},
      {"an uninstall", true, UninstallCommand, Outcome::kFailed, "Read-only file system"},
  };
  for (const auto& c : cases) {
    MountedGame mounted{std::string(kTable)};
    if (!mounted.skipReason.empty()) GTEST_SKIP() << mounted.skipReason;
    if (c.installedBefore) {
      ASSERT_EQ(RunCommand(InstallCommand, mounted.run->session).kind, Outcome::kEnded) << c.what;
      mounted.run->window.messages.clear();
      // The copy of an earlier install would otherwise be replaced by the same bytes.
      fs::remove(mounted.game / "sprite" / "zed.dat");
    }
    ASSERT_TRUE(mounted.MakeReadOnly()) << c.what;
    const auto before = SnapshotTree(mounted.game);

    const HandlerOutcome result = RunCommand(c.command, mounted.run->session);

    EXPECT_EQ(result.kind, c.outcome) << c.what;
    const std::string said = result.kind == Outcome::kFailed ? result.error : mounted.run->LastMessage();
    EXPECT_TRUE(Mentions(said, c.mentions)) << c.what << ": " << said;
    EXPECT_EQ(SnapshotTree(mounted.game), before) << c.what;
  }
}

// The installed check has run and the window offers a command; then something changes the folder.
TEST(RealFaults, AFileRemovedOrReplacedByAFolderBeforeTheClickIsReportedAndChangesNothing) {
  using Change = std::function<void(const InstallerFixture&)>;
  const Change removeLedger = [](auto& f) { fs::remove(f.game.path() / "Data" / "InstalledItems.txt"); };
  const Change ledgerToFolder = [](auto& f) {
    fs::remove(f.game.path() / "Data" / "InstalledItems.txt");
    fs::create_directory(f.game.path() / "Data" / "InstalledItems.txt");
  };
  const Change removeTable = [](auto& f) { fs::remove(f.game.path() / "Data" / "Data.txt"); };
  const Change tableToFolder = [](auto& f) {
    fs::remove(f.game.path() / "Data" / "Data.txt");
    fs::create_directory(f.game.path() / "Data" / "Data.txt");
  };
  const Change removeSource = [](auto& f) { fs::remove(f.files.path() / "zed.dat"); };
  const Change removeConfig = [](auto& f) { fs::remove(f.files.path() / "Config.dat"); };
  const std::string notInstalled = "The item 'Zed' is not installed in this game folder.";
  const std::string copyError = "Error: Path not found\r\nFile: zed.dat\r\nDestination: sprite\\zed.dat";
  struct Case {
    const char* what;
    bool installed;  // the item is installed when the check runs
    Change change;
    void (*command)(Session&);
    Outcome outcome;
    std::string mentions;  // in the message shown or the run-time error
  } cases[] = {
      {"the ledger removed before Uninstall", true, removeLedger, UninstallCommand, Outcome::kEnded,
       notInstalled},
      {"the ledger made a folder before Uninstall", true, ledgerToFolder, UninstallCommand, Outcome::kEnded,
       notInstalled},
      {"the table removed before Uninstall", true, removeTable, UninstallCommand, Outcome::kFailed,
       "Data.txt"},
      {"the table made a folder before Uninstall", true, tableToFolder, UninstallCommand, Outcome::kFailed,
       "Data.txt"},
      {"the table removed before Install", false, removeTable, InstallCommand, Outcome::kFailed, "Data.txt"},
      // Found by the check before the first change, which shows what it found and ends the program.
      {"the table made a folder before Install", false, tableToFolder, InstallCommand, Outcome::kEnded,
       "Data.txt"},
      {"the ledger made a folder before Install", false, ledgerToFolder, InstallCommand, Outcome::kEnded,
       "InstalledItems.txt"},
      {"a package file removed before Install", false, removeSource, InstallCommand, Outcome::kEnded,
       copyError},
      {"Config.dat removed before Install", false, removeConfig, InstallCommand, Outcome::kFailed,
       "Config.dat"},
  };
  for (const auto& c : cases) {
    InstallerFixture run{FighterTags()};
    run.game.Write("Data/InstalledItems.txt", std::string(kHeader) + "\r\n");
    if (c.installed) {
      ASSERT_EQ(run.Install(), Outcome::kEnded) << c.what;
      run.window.messages.clear();
    }
    ASSERT_EQ(IsInstalled(run.session), c.installed) << c.what;
    c.change(run);
    auto before = SnapshotTree(run.game.path());

    const HandlerOutcome result = RunCommand(c.command, run.session);

    EXPECT_EQ(result.kind, c.outcome) << c.what;
    const std::string said = result.kind == Outcome::kFailed ? result.error : run.LastMessage();
    EXPECT_TRUE(Mentions(said, c.mentions)) << c.what << ": " << said;
    auto after = SnapshotTree(run.game.path());
    // A copy made before a write failed stays, as does the lock file; nothing else differs.
    if (!before.count("sprite/zed.dat")) after.erase("sprite/zed.dat");
    if (!before.count("Data/InstalledItems.lock")) after.erase("Data/InstalledItems.lock");
    EXPECT_EQ(after, before) << c.what;
  }
}

TEST(RealFaults, ATableOf50MegabytesGetsTheEntryAndLosesItAgain) {
  InstallerFixture run{FighterTags()};
  const std::string head = "[game]\r\n<object>\r\n1 fighter.dat\r\n";
  const std::string rest = std::string(kTable).substr(head.size()) + Lines(250000, std::string(198, 'c'));
  ASSERT_GE(head.size() + rest.size(), 50u * 1000 * 1000);
  run.game.Write("Data/Data.txt", head + rest);

  ASSERT_EQ(run.Install(), Outcome::kEnded);
  EXPECT_EQ(run.LastMessage(), "The fighter 'Zed' was successfully installed!");
  EXPECT_TRUE(run.Table() == head + "3 zed\r\n  sprite\\zed.dat\r\n" + rest + "\r\n");

  ASSERT_EQ(run.Uninstall(), Outcome::kEnded);
  EXPECT_TRUE(run.Table() == head + rest + "\r\n\r\n");
  EXPECT_EQ(run.Ledger(), std::string(kHeader) + "\r\n");
}

TEST(RealFaults, LinesOfAMillionCharactersGiveTheRightResultOrAClearMessage) {
  const std::string million(1000000, 'm');
  const std::string digits(1000000, '9');
  // A first number of a million digits is no id; the line stays where it is.
  {
    Tags tags = FighterTags();
    tags["Description"] = million;
    InstallerFixture run{tags};
    run.game.Write("Data/Data.txt", "<object>\r\n1 a\r\n" + digits + "\r\n<object_end>\r\n");
    run.game.Write("Data/InstalledItems.txt",
                   std::string(kHeader) + "<-------------->\r\n" + million + "\r\n" + million + "\r\n\r\n");
    run.settings.Set("bnxItemsInstaller", "bnxpath", "1", run.game.str());
    RunStartup(run.session, run.files.path().parent_path().string());
    EXPECT_EQ(run.window.description, million);
    EXPECT_TRUE(run.window.installEnabled);

    ASSERT_EQ(run.Install(), Outcome::kEnded);
    EXPECT_TRUE(run.Table() ==
                "<object>\r\n1 a\r\n2 zed\r\n  sprite\\zed.dat\r\n" + digits + "\r\n<object_end>\r\n\r\n");
    EXPECT_EQ(FindRecord(SplitParts(run.Ledger()), "Zed"), 2u);
  }
  // A destination name of a million characters cannot be made: the copy error report, nothing written.
  {
    Tags tags = FighterTags();
    tags["Install"] = "zed.dat , sprite\\" + million + ".dat";
    InstallerFixture run{tags};
    const auto before = run.Snapshot();

    ASSERT_EQ(run.Install(), Outcome::kEnded);
    // Where the file system's calls take paths of a limited length, the length is named before anything
    // is tried; elsewhere the report gives the system's reason: the name is too long, not a missing path.
    const std::optional<std::size_t> limit = run.fs.MaxPathLength();
    const std::string where = "\r\nFile: zed.dat\r\nDestination: sprite\\" + million + ".dat";
    if (limit) {
      EXPECT_TRUE(run.LastMessage() == TooLongText(run.game.str() + "\\sprite\\" + million + ".dat", *limit))
          << run.LastMessage().substr(0, 80);
    } else {
#if defined(__linux__)
      EXPECT_TRUE(run.LastMessage() == "Error: " + std::string(std::strerror(ENAMETOOLONG)) + where)
          << run.LastMessage().substr(0, 80);
#else
      EXPECT_TRUE(run.LastMessage().starts_with("Error: ") && run.LastMessage().ends_with(where))
          << run.LastMessage().substr(0, 80);
#endif
    }
    auto after = run.Snapshot();
    after.erase("game/Data/InstalledItems.lock");
    EXPECT_EQ(after, before);
  }
}

TEST(RealFaults, AConfigOfRandomOrNulBytesEndsWithTheMissingTagMessage) {
  std::mt19937 random(7);
  std::string noise(1 << 16, '\0');
  for (char& byte : noise) byte = static_cast<char>(random() & 0xff);
  for (const std::string& config : {noise, std::string(1 << 16, '\0')}) {
    for (bool startup : {true, false}) {
      InstallerFixture run{FighterTags()};
      run.WriteConfig(config);
      const auto before = run.Snapshot();

      const HandlerOutcome result =
          startup ? RunCommand(
                        [](Session& session) {
                          RunStartup(session, fs::path(session.filesPath).parent_path().string());
                        },
                        run.session)
                  : RunCommand(InstallCommand, run.session);

      EXPECT_EQ(result.kind, Outcome::kEnded) << startup << result.error;
      EXPECT_EQ(run.LastMessage(),
                startup ? "The tag Name cannot be found." : "The tag Install cannot be found.");
      EXPECT_EQ(run.Snapshot(), before);
    }
  }
}

TEST(RealFaults, ALedgerOf40000RecordsIsCheckedExtendedAndCutRightly) {
  Tags tags = FighterTags();
  tags["Name"] = "item 20000";
  InstallerFixture old{tags};
  InstallerFixture fresh{old, "pack", FighterTags()};
  std::string ledger = kHeader;
  for (int i = 0; i < 40000; ++i) {
    ledger +=
        "<-------------->\r\nitem " + std::to_string(i) + "\r\n" + std::to_string(i) + " x\r\n  x.dat\r\n";
  }
  old.game.Write("Data/InstalledItems.txt", ledger + "\r\n");

  EXPECT_TRUE(IsInstalled(old.session));
  EXPECT_FALSE(IsInstalled(fresh.session));
  ASSERT_EQ(fresh.Install(), Outcome::kEnded);
  EXPECT_EQ(fresh.Ledger(), ledger + "<-------------->\r\nZed\r\n3 zed\r\n  sprite\\zed.dat\r\n\r\n");

  ASSERT_EQ(old.Uninstall(), Outcome::kEnded);
  const std::string dropped = "<-------------->\r\nitem 20000\r\n20000 x\r\n  x.dat\r\n";
  std::string expected = ledger + "<-------------->\r\nZed\r\n3 zed\r\n  sprite\\zed.dat\r\n\r\n";
  expected.erase(expected.find(dropped), dropped.size());
  EXPECT_EQ(old.Ledger(), expected);
}

}  // namespace
}  // namespace bnx
