// A command on its worker thread reaches the window only on the window's thread: the calls, their
// results and their exceptions cross over whole, progress arrives merged but ends at the last report, and
// a cancel asked on the window's thread reaches the command. Run under ThreadSanitizer by the tsan preset.
#include "core/window/command_worker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "core/commands/cancel_message.hpp"
#include "core/errors.hpp"
#include "core/run/action.hpp"
#include "core/window/worker_window.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::RecordingWindow;

// The window's thread of the tests: the test's own thread, running what the worker posts until told to
// stop, as a front-end's event loop would.
class LoopThread final : public WindowThread {
 public:
  void Call(const std::function<void()>& call) override {
    std::promise<void> done;
    Post([&] {
      call();
      done.set_value();
    });
    done.get_future().wait();
  }
  void Post(std::function<void()> call) override {
    const std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(call));
    ready_.notify_all();
  }
  // Runs the posted calls here until `stop` holds, for ten seconds at most.
  bool RunUntil(const std::function<bool()>& stop) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stop()) {
      std::function<void()> next;
      {
        std::unique_lock<std::mutex> hold(lock_);
        if (!ready_.wait_until(hold, deadline, [this] { return !queue_.empty(); })) return false;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      next();
    }
    return true;
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

// The recording window, noting on which thread each box and report was shown.
class ThreadNotingWindow final : public RecordingWindow {
 public:
  std::vector<std::thread::id> boxThreads, progressThreads;
  void MessageBox(const std::string& text, int style, const std::string& title) override {
    boxThreads.push_back(std::this_thread::get_id());
    RecordingWindow::MessageBox(text, style, title);
  }
  void ReportProgress(const CommandProgress& report) override {
    progressThreads.push_back(std::this_thread::get_id());
    RecordingWindow::ReportProgress(report);
  }
};

struct WorkerRun {
  ThreadNotingWindow window;
  testing::MemorySettings settings;
  testing::NativeFileSystem fs;
  Session session{window, fs, settings, {}, "files", "files\\Config.dat"};
  LoopThread thread;
  CommandWorker worker{thread};
  std::optional<HandlerOutcome> outcome;

  // Starts `command` on the worker and runs the window's thread until it has ended.
  void Run(CommandWorker::Command command) {
    worker.Start(session, std::move(command), [this](const HandlerOutcome& ended) { outcome = ended; });
    ASSERT_TRUE(worker.Running());
    ASSERT_TRUE(thread.RunUntil([this] { return outcome.has_value(); }));
    EXPECT_FALSE(worker.Running());
  }
};

TEST(CommandWorker, AMessageBoxAskedFromTheWorkerShowsOnTheWindowsThreadWithTheSameTextStyleAndTitle) {
  struct Case {
    std::string text;
    int style;
    std::string title;
  };
  const Case cases[] = {{"The fighter 'Zed' was successfully installed!", kMsgOk, "Install"},
                        {"Cannot write the file 'a\\b':\r\nNo space left on device", kMsgCritical, "Error"},
                        {std::string("bytes \xe9\x01 kept", 11), 64, ""}};
  for (const Case& c : cases) {
    WorkerRun run;
    std::thread::id worker;
    run.Run([&](Session& session) {
      worker = std::this_thread::get_id();
      session.window.MessageBox(c.text, c.style, c.title);
    });
    ASSERT_EQ(run.outcome->kind, HandlerOutcome::Kind::kReturned);
    ASSERT_EQ(run.window.messages.size(), 1u);
    EXPECT_EQ(run.window.messages[0].text, c.text);
    EXPECT_EQ(run.window.messages[0].style, c.style);
    EXPECT_EQ(run.window.messages[0].title, c.title);
    EXPECT_EQ(run.window.boxThreads[0], std::this_thread::get_id());
    EXPECT_NE(worker, std::this_thread::get_id());
  }
}

TEST(CommandWorker, ResultsAndErrorsOfTheWindowCrossBackToTheWorker) {
  WorkerRun run;
  run.window.name = "Zed";
  run.window.path = "C:\\Games\\Brawlnix";
  run.window.unreadablePicture = "bad.bmp";
  std::string name, path, remembered;
  run.Run([&](Session& session) {
    name = session.window.Name();
    path = session.window.Path();
    session.settings.Set("app", "section", "key", "value");
    remembered = session.settings.Get("app", "section", "key", "none");
    session.window.SetPicture("bad.bmp");  // raises on the window's thread
    session.window.SetCaption("not reached");
  });
  EXPECT_EQ(name, "Zed");
  EXPECT_EQ(path, "C:\\Games\\Brawlnix");
  EXPECT_EQ(remembered, "value");
  EXPECT_EQ(run.settings.Get("app", "section", "key", "none"), "value");
  ASSERT_EQ(run.outcome->kind, HandlerOutcome::Kind::kFailed);
  EXPECT_EQ(run.outcome->error, "not a picture: bad.bmp");
  EXPECT_TRUE(run.window.CallsStartingWith("SetCaption").empty());
}

TEST(CommandWorker, EndingTheProgramEndsTheCommandAndItsReportComesBack) {
  WorkerRun run;
  run.Run([](Session& session) {
    session.report.verdict = Verdict::kBusy;
    session.report.id = 42;
    session.window.EndProgram();
  });
  EXPECT_EQ(run.outcome->kind, HandlerOutcome::Kind::kEnded);
  EXPECT_EQ(run.session.report.verdict, Verdict::kBusy);
  EXPECT_EQ(run.session.report.id, 42);
  // The front-end ends the program itself once the worker has told it so.
  EXPECT_FALSE(run.window.ended);
}

TEST(CommandWorker, ProgressReportsAreMergedOnTheWindowsThreadAndTheLastOneArrives) {
  WorkerRun run;
  constexpr std::uint64_t kReports = 5000;
  run.Run([&](Session& session) {
    for (std::uint64_t done = 0; done <= kReports; ++done)
      session.window.ReportProgress(
          {kActionInstall, done, kReports, done * 10, kReports * 10, done < kReports});
  });
  ASSERT_FALSE(run.window.progress.empty());
  EXPECT_LE(run.window.progress.size(), kReports + 1);
  const CommandProgress last{kActionInstall, kReports, kReports, kReports * 10, kReports * 10, false};
  EXPECT_EQ(run.window.progress.back(), last);
  for (std::size_t i = 1; i < run.window.progress.size(); ++i)
    EXPECT_GT(run.window.progress[i].filesDone, run.window.progress[i - 1].filesDone);
  for (const std::thread::id id : run.window.progressThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

// Reports every fraction of a millisecond, as an install of many small files sends them, reach the window
// spaced out, so that its thread keeps moments for the player's input; the last one still arrives.
TEST(CommandWorker, AStreamOfReportsReachesTheWindowSpacedOutAndEndsAtTheLast) {
  WorkerRun run;
  constexpr std::uint64_t kTotal = 1000000;
  constexpr auto kStream = std::chrono::milliseconds(400);
  std::uint64_t sent = 0;
  run.Run([&](Session& session) {
    const auto until = std::chrono::steady_clock::now() + kStream;
    while (std::chrono::steady_clock::now() < until) {
      ++sent;
      session.window.ReportProgress({kActionInstall, sent, kTotal, sent, kTotal, true});
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    session.window.ReportProgress({kActionInstall, kTotal, kTotal, kTotal, kTotal, true});
  });
  ASSERT_GT(sent, 100u);
  ASSERT_GE(run.window.progress.size(), 3u);
  EXPECT_LE(run.window.progress.size(), std::size_t{kStream / WorkerWindow::kReportSpacing} + 3);
  EXPECT_EQ(run.window.progress.back().filesDone, kTotal);
}

TEST(CommandWorker, ACancelAskedOnTheWindowsThreadReachesTheCommand) {
  WorkerRun run;
  std::atomic<bool> seen{false};
  run.worker.Start(
      run.session,
      [&](Session& session) {
        session.window.MessageBox("copying", kMsgOk, "Install");
        while (!session.window.CancelRequested()) std::this_thread::yield();
        seen = true;
      },
      [&](const HandlerOutcome& ended) { run.outcome = ended; });
  run.window.onMessage = [&] { run.worker.RequestCancel(); };
  ASSERT_TRUE(run.thread.RunUntil([&] { return run.outcome.has_value(); }));
  EXPECT_TRUE(seen);
}

TEST(CommandWorker, AnInstallOnTheWorkerInstallsAndCancelledPutsTheFolderBack) {
  for (const bool cancel : {false, true}) {
    InstallerFixture f{FighterTags()};
    const auto before = f.Snapshot();
    LoopThread thread;
    CommandWorker worker(thread);
    std::optional<HandlerOutcome> outcome;
    worker.Start(f.session, InstallCommand, [&](const HandlerOutcome& ended) { outcome = ended; });
    // Asked before the command's first question: it stops there, before its first change.
    if (cancel) worker.RequestCancel();
    ASSERT_TRUE(thread.RunUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->kind, HandlerOutcome::Kind::kEnded);
    if (cancel) {
      EXPECT_EQ(f.session.report.verdict, Verdict::kCancelled);
      EXPECT_EQ(f.LastMessage(), CancelledText("Zed", kActionInstall, {}));
      auto after = f.Snapshot();
      after.erase("game/Data/InstalledItems.lock");
      EXPECT_TRUE(after == before);
    } else {
      EXPECT_EQ(f.LastMessage(), "The fighter 'Zed' was successfully installed!");
      EXPECT_EQ(f.session.report.id, 3);
      EXPECT_FALSE(f.window.progress.empty());
    }
  }
}

}  // namespace
}  // namespace bnx
