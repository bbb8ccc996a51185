// The command line's progress line and its Ctrl+C: the line shows only on a terminal, after the delay,
// rewritten in place and erased before any message; an interrupt cancels an install, which is put back
// whole and ends with its own exit code.
#include <gtest/gtest.h>

#include <csignal>

#include "cli_fixture.hpp"
#include "core/run/action.hpp"
#include "core/run/command_outcome.hpp"
#include "forwarding_file_system.hpp"
#include "recording_window.hpp"
#include "ui/cli/interrupt.hpp"
#include "ui/cli/progress_line.hpp"

namespace bnx::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct LineRun {
  RecordingWindow window;
  std::ostringstream err;
  Clock::time_point now{};
  cli::ProgressLine line{window, err, {}, [this] { return now; }};

  void At(int ms, std::uint64_t files) {
    now = Clock::time_point{} + milliseconds(ms);
    line.ReportProgress({kActionInstall, files, 4, files * 1024 * 1024, 4 * 1024 * 1024, true});
  }
};

TEST(ProgressLine, ShowsOnlyOnATerminalAfterTheDelayRewrittenInPlaceAtMostTenTimesASecond) {
  LineRun run;
  run.window.name = "Tora";
  run.line.SetShown(true);
  run.line.Begin();
  run.At(100, 0);
  EXPECT_EQ(run.err.str(), "") << "before the delay";
  run.At(600, 1);
  EXPECT_EQ(run.err.str(), "\rInstalling 'Tora': 1 of 4 files, 1.0 MB of 4.0 MB");
  run.At(650, 2);
  EXPECT_EQ(run.err.str(), "\rInstalling 'Tora': 1 of 4 files, 1.0 MB of 4.0 MB")
      << "within a tenth of a second";
  run.At(720, 3);
  run.At(730, 4);  // the total, drawn at once
  EXPECT_EQ(
      run.err.str(),
      "\rInstalling 'Tora': 1 of 4 files, 1.0 MB of 4.0 MB\rInstalling 'Tora': 3 of 4 files, 3.0 MB of 4.0 MB"
      "\rInstalling 'Tora': 4 of 4 files, 4.0 MB of 4.0 MB");
  // Every report still reaches the window underneath.
  EXPECT_EQ(run.window.progress.size(), 5u);

  // Erased before a message, which then stands on a line of its own.
  const std::size_t drawn = run.err.str().size();
  const std::string blank(std::string("Installing 'Tora': 4 of 4 files, 4.0 MB of 4.0 MB").size(), ' ');
  run.line.MessageBox("done", kMsgOk, "Install");
  EXPECT_EQ(run.err.str().substr(drawn), "\r" + blank + "\r");
  run.line.Erase();
  EXPECT_EQ(run.err.str().size(), drawn + blank.size() + 2) << "erased once";
}

TEST(ProgressLine, NothingWhenNotATerminalOrQuiet) {
  LineRun run;
  run.line.Begin();
  for (int ms = 0; ms <= 3000; ms += 250) run.At(ms, static_cast<std::uint64_t>(ms / 1000));
  run.line.MessageBox("done", kMsgOk, "Install");
  run.line.Erase();
  EXPECT_EQ(run.err.str(), "");
}

// Sends the program an interrupt, as Ctrl+C does, at the first file the install copies.
class InterruptingCopies final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  Digest CopyFileWithDigest(const std::string& from, const std::string& to) override {
    if (!sent_) std::raise(SIGINT);
    sent_ = true;
    return ForwardingFileSystem::CopyFileWithDigest(from, to);
  }

 private:
  bool sent_ = false;
};

TEST(CommandLineRun, CtrlC_CancelsTheInstallPutsTheFolderBackAndExitsWithItsOwnCode) {
  CliFixture f;
  const auto before = f.GameTree();
  InterruptingCopies interrupting(f.fs);
  EXPECT_EQ(f.Run({"--install", "--game", f.game.str()}, &interrupting), kExitCancelled) << f.err.str();
  EXPECT_EQ(f.out.str(), "The install of 'Tora' was cancelled: the game folder is as it was before.\n");
  EXPECT_EQ(f.err.str(), "");
  EXPECT_TRUE(f.GameTree() == before);

  // The interrupt is the command's alone: the next run goes to its end, and Ctrl+C ends the program again.
  EXPECT_EQ(f.Run({"--install", "--game", f.game.str()}), kExitDone);
  EXPECT_FALSE(cli::InterruptCatcher::Interrupted());
  EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL);
}

}  // namespace
}  // namespace bnx::testing
