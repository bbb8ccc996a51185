/*
 * Drives install and uninstall commands against a file system that reports chosen paths as needing
 * more rights or as refused, and against an elevator that records its requests and returns a
 * prepared answer. A command asks about write access before it changes anything; where rights are
 * lacking it hands the whole command to the elevator and shows the messages that come back. As the
 * elevator here changes no file, an unchanged snapshot proves that the calling run wrote nothing
 * itself. The last test checks that the text form of a message list reads back exactly and that
 * damaged records are rejected.
 */
#include "core/commands/elevation.hpp"

#include <gtest/gtest.h>

#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::RunCommand;

// The machine's files, where the player's rights stop at the paths that begin with `denied`, and the
// file system will not write at all at `refused`.
class RightsFileSystem : public testing::ForwardingFileSystem {
 public:
  // The default for refused is no path the tests use, so without a third argument nothing is
  // refused.
  RightsFileSystem(FileSystem& inner, std::string denied, std::string refused = "(none)")
      : ForwardingFileSystem(inner), denied_(std::move(denied)), refused_(std::move(refused)) {}
  // The refused path is compared first and in full, because it may lie below the denied prefix:
  // with sprite denied and sprite\zed.dat refused, that file must come out as refused, not as
  // needing rights. Only the answer is simulated; writes still go through to the inner file
  // system.
  WriteAccess CheckWriteAccess(const std::string& path) override {
    checked.push_back(path);
    if (path == refused_) return {WriteAccess::Kind::kRefused, "not through the link " + path};
    if (path.rfind(denied_, 0) == 0) return {WriteAccess::Kind::kNeedsRights, {}};
    return {};
  }
  std::vector<std::string> checked;

 private:
  std::string denied_, refused_;
};

// Records every run asked for and answers with `answer`.
class RecordingElevator final : public Elevator {
 public:
  // Starts nothing and touches no file, so whatever changes on disk during a test was done by the
  // command itself.
  ElevatedRun Run(const std::vector<std::string>& arguments) override {
    runs.push_back(arguments);
    return answer;
  }
  std::vector<std::vector<std::string>> runs;
  ElevatedRun answer;
};

// The fixture supplies the game folder, the package and the window, which the tests use directly
// as inherited members.
class ElevationTest : public ::testing::Test, protected InstallerFixture {
 protected:
  ElevationTest() : InstallerFixture(FighterTags()) {}

  // Runs `command` on the files `rights`, with the elevator.
  Outcome RunOn(void (*command)(Session&), FileSystem& rights) {
    // The session borrows both the file system and the elevator by address, so they must outlive
    // the command; the elevator is a member of the test for that reason.
    Session on = SessionWith(rights);
    on.elevator = &elevator;
    return RunCommand(command, on).kind;
  }
  // The package argument is the parent of the fixture's files folder, not that folder itself. The
  // comparison is exact, so an extra, missing or reordered argument fails the test.
  std::vector<std::string> Expected(const char* command) const {
    return {command, "--game", game.str(), "--package", files.path().parent_path().string()};
  }
  std::vector<testing::RecordingWindow::Message> Shown() const { return window.messages; }

  RecordingElevator elevator;
};

// The window's messages and the expected ones are different types, so they are compared field by
// field. The size check comes first because the loop indexes both lists by the length of one.
bool SameMessages(const std::vector<testing::RecordingWindow::Message>& shown,
                  const std::vector<ShownMessage>& expected) {
  if (shown.size() != expected.size()) return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].text != expected[i].text || shown[i].style != expected[i].style ||
        shown[i].title != expected[i].title)
      return false;
  }
  return true;
}

TEST_F(ElevationTest, AFolderThePlayerMayNotWriteIsChangedByAnElevatedRunOfExactlyTheCommand) {
  const std::vector<ShownMessage> said = {
      {"The fighter 'Zed' was successfully installed!", kMsgOk, "Install"}};
  elevator.answer = {ElevatedRun::Kind::kRan, 0, said, {}};
  // Only the sprite folder is denied, yet the table, the ledger and the lock must also be asked
  // about. One path without rights is enough to hand over the whole command.
  RightsFileSystem rights(fs, game.str() + "\\sprite");
  const auto before = Snapshot();

  ASSERT_EQ(RunOn(InstallCommand, rights), Outcome::kEnded);

  ASSERT_EQ(elevator.runs.size(), 1u);
  EXPECT_EQ(elevator.runs[0], Expected("--install"));
  EXPECT_TRUE(SameMessages(Shown(), said)) << LastMessage();
  // The window's own run changed nothing: that was the elevated run's to do.
  EXPECT_EQ(Snapshot(), before);
  // Every file the install writes was asked about: the copy, the table, the ledger and the lock.
  for (const std::string& path : {game.str() + std::string("\\sprite\\zed.dat"), TablePath(game.str()),
                                  LedgerPath(game.str()), LockPath(game.str())}) {
    EXPECT_NE(std::find(rights.checked.begin(), rights.checked.end(), path), rights.checked.end()) << path;
  }
}

TEST_F(ElevationTest, TheElevatedRunsMessagesAreShownInTheirOrderWithTheirStyles) {
  const std::vector<ShownMessage> said = {{"first", kMsgCritical, "Error"},
                                          {"second\r\nline", kMsgOk, "Install"}};
  // The second value is 5 here and 0 in the other tests, and the command still ends normally with
  // both messages shown.
  elevator.answer = {ElevatedRun::Kind::kRan, 5, said, {}};
  RightsFileSystem rights(fs, TablePath(game.str()));
  ASSERT_EQ(RunOn(InstallCommand, rights), Outcome::kEnded);
  EXPECT_TRUE(SameMessages(Shown(), said)) << LastMessage();
}

TEST_F(ElevationTest, ARefusedOrFailedRunIsShownAndChangesNothing) {
  const struct {
    const char* what;
    ElevatedRun answer;
    std::string text;
  } cases[] = {
      {"the prompt refused", {ElevatedRun::Kind::kRefused, 0, {}, {}}, RefusedText(LedgerPath(game.str()))},
      {"no run", {ElevatedRun::Kind::kFailed, 0, {}, "no result"}, ElevationFailedText("no result")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh start, or the message from the first would be counted with that of
    // the second.
    Restart();
    elevator.answer = c.answer;
    RightsFileSystem rights(fs, LedgerPath(game.str()));
    const auto before = Snapshot();
    // Here the outcome is kReturned, unlike the kEnded that follows an elevated run that took
    // place, so callers can tell the two apart.
    ASSERT_EQ(RunOn(InstallCommand, rights), Outcome::kReturned);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, c.text);
    EXPECT_EQ(window.messages[0].style, kMsgCritical);
    EXPECT_EQ(window.messages[0].title, "Error");
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ElevationTest, WhatThePlayerMayWriteIsChangedWithoutElevation) {
  // No path begins with this prefix, so every check allows the write and the install is carried
  // out in place.
  RightsFileSystem rights(fs, "(nothing)");
  ASSERT_EQ(RunOn(InstallCommand, rights), Outcome::kEnded);
  EXPECT_TRUE(elevator.runs.empty());
  EXPECT_EQ(game.Read("sprite/zed.dat"), "zed bytes");
  EXPECT_EQ(LastMessage(), "The fighter 'Zed' was successfully installed!");
}

TEST_F(ElevationTest, WithoutAWayToElevateTheCommandGoesOnAndReportsWhatFails) {
  RightsFileSystem rights(fs, game.str() + "\\sprite");
  Session on = SessionWith(rights);  // no elevator: the command line, the Qt window
  ASSERT_EQ(RunCommand(InstallCommand, on).kind, Outcome::kEnded);
  EXPECT_EQ(game.Read("sprite/zed.dat"), "zed bytes");  // the double does not stop the write itself
}

TEST_F(ElevationTest, APathTheFileSystemRefusesIsShownBeforeAnyChangeAndNothingIsElevated) {
  // The refused file lies inside the denied folder, so both answers are possible for this install.
  // The refusal has to win: its own text is shown and the elevator is not called.
  RightsFileSystem rights(fs, game.str() + "\\sprite", game.str() + "\\sprite\\zed.dat");
  const auto before = Snapshot();
  ASSERT_EQ(RunOn(InstallCommand, rights), Outcome::kEnded);
  EXPECT_TRUE(elevator.runs.empty());
  EXPECT_EQ(LastMessage(), "not through the link " + game.str() + "\\sprite\\zed.dat");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ElevationTest, AnUninstallThePlayerMayNotWriteIsElevatedAsAnUninstall) {
  // This install goes through the fixture's ordinary session, so the entry is really there to be
  // uninstalled. The snapshot is taken after it, and the comparison at the end is with the
  // installed state.
  ASSERT_EQ(Install(), Outcome::kEnded);
  Restart();
  window.name = "Zed";
  elevator.answer = {ElevatedRun::Kind::kRan,
                     0,
                     {{"The fighter 'Zed' was successfully uninstalled!", kMsgOk, "Uninstall"}},
                     {}};
  RightsFileSystem rights(fs, TablePath(game.str()));
  const auto before = Snapshot();
  ASSERT_EQ(RunOn(UninstallCommand, rights), Outcome::kEnded);
  ASSERT_EQ(elevator.runs.size(), 1u);
  EXPECT_EQ(elevator.runs[0], Expected("--uninstall"));
  EXPECT_EQ(Snapshot(), before);
}

TEST(MessageRecord, ReadsBackWhatItRecordsAndNothingElse) {
  // The texts are chosen to upset a reader that relies on separators: line breaks, an empty text,
  // a byte outside ASCII, a zero byte and digits. The explicit length is needed to carry the
  // string past its zero byte.
  const std::vector<ShownMessage> messages = {
      {"The fighter 'Zed' was successfully installed!\r\nAttention: id 31", kMsgOk, "Install"},
      {"", kMsgCritical, "Error"},
      {std::string("bytes \xe9\0 and 12 34\r\n", 18), kMsgCritical, "Error"},
  };
  const std::string record = RecordMessages(messages);
  EXPECT_EQ(ReadMessages(record), messages);
  // An empty list is a valid record and reads back as an empty list, which is distinct from the
  // nullopt given for a record that cannot be read.
  EXPECT_EQ(ReadMessages(RecordMessages({})), std::vector<ShownMessage>{});
  // The broken records are an empty text, one without the header, one a byte short, one a byte too
  // long, and one with a header and a line of numbers but little text after it. A partial result
  // is not accepted for any of them.
  for (const std::string& broken : {std::string(), std::string("hello"), record.substr(0, record.size() - 1),
                                    record + "x", std::string("BNX-MESSAGES 1\r\n0 5 3\r\nab\r\n")}) {
    EXPECT_EQ(ReadMessages(broken), std::nullopt) << broken;
  }
}

}  // namespace
}  // namespace bnx
