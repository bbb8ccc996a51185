/*
 * Tests running a command with raised rights, from the request to the messages that come back. The
 * first tests give Win32Elevator a callback in place of the shell, so they can inspect the request
 * and choose the outcome. The fixture tests start the built program on a real package and game
 * folder. In both, the messages travel through a result file: its path goes out as an argument,
 * the elevated run writes it, and the elevator reads and deletes it.
 */
#include "core/commands/elevation.hpp"

#include <gtest/gtest.h>

#include "installer_process.hpp"
#include "ledger_text.hpp"
#include "planted_link_win32.hpp"
#include "platform/code_page_win32.hpp"
#include "platform/elevation_win32.hpp"
#include "platform/windows_api.hpp"
#include "temp_folder.hpp"
// After <windows.h>, which it needs.
#include <shellapi.h>

// The run of a change with an administrator's rights: what is asked of the shell, how its answer comes
// back, and the real program run so, under Wine, whose "runas" starts it with the rights it has.
namespace bnx {
namespace {

using testing::TempFolder;

// Holds a single entry with id 1, so the first installed item gets id 2.
constexpr const char* kTable = "[game]\r\n<object>\r\n1 fighter.dat\r\n<object_end>\r\n";
// The Install section pairs a source file with its place in the game folder; the Data section is
// the table line, in which <id> gives way to the new number.
constexpr const char* kConfig =
    "<Name>\r\nZed\r\n</Name>\r\n<Creator>\r\nSomeone\r\n</Creator>\r\n<Description>\r\nA fighter.\r\n"
    "</Description>\r\n<Image>\r\npic.bmp\r\n</Image>\r\n<Type>\r\n0\r\n</Type>\r\n<Install>\r\n"
    "zed.dat , sprite\\zed.dat\r\n</Install>\r\n<Data>\r\n<id> zed\r\n</Data>\r\n";

// The arguments of a command line as the C runtime splits them.
std::vector<std::wstring> SplitCommandLine(const std::wstring& parameters) {
  int count = 0;
  // The system function reads the first word by the rules for a program name, so a dummy word goes
  // in front and is skipped below.
  wchar_t** split = ::CommandLineToArgvW((L"program " + parameters).c_str(), &count);
  // Copies the words before the block that holds them is freed.
  std::vector<std::wstring> arguments(split + 1, split + count);
  ::LocalFree(split);
  return arguments;
}

// Gives the word that follows the option, or a text that matches no expected value. Writing the
// bound as i + 1 keeps it right for an empty list and for an option that comes last.
std::wstring ArgumentAfter(const std::vector<std::wstring>& arguments, const std::wstring& option) {
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == option) return arguments[i + 1];
  }
  return L"(absent)";
}

TEST(Win32ElevatorTest, AsksTheShellToRunThisProgramWithRunasAndReadsBackItsMessages) {
  std::vector<ShellRequest> asked;
  const std::vector<ShownMessage> said = {{"The fighter 'Zed' was successfully installed!", 0, "Install"}};
  // Declared outside the callback, so the path is still known when the test checks that the file
  // is gone.
  std::wstring resultFile;
  Win32Elevator elevator("C:\\Games\\My Item\\Install.exe", "C:\\users\\p\\AppData\\Local\\VirtualStore",
                         [&](const ShellRequest& request) {
                           // Kept as a copy, because the request is examined after Run has
                           // returned.
                           asked.push_back(request);
                           // As the elevated run does: its messages into the file it was given.
                           resultFile = ArgumentAfter(SplitCommandLine(request.parameters), L"--result");
                           // Has to happen before the callback returns, since the elevator looks
                           // for the messages after that.
                           WriteNewFile(ToCodePageMarked(resultFile), RecordMessages(said));
                           return ShellOutcome{true, 0, 0};
                         });
  // The game path is a hard case for quoting: it has blanks, inner quotes and a backslash at the
  // end, which would escape a closing quote if it were not doubled.
  const ElevatedRun run = elevator.Run({"--install", "--game", "C:\\Program Files\\Brawlnix\\BNX \"1.9\"\\",
                                        "--package", "C:\\Games\\My Item"});

  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].verb, L"runas");
  EXPECT_EQ(asked[0].file, L"C:\\Games\\My Item\\Install.exe");
  const std::vector<std::wstring> arguments = SplitCommandLine(asked[0].parameters);
  // The five words handed in, then --result and --virtual-store, each with its value: 5 + 2 + 2 =
  // 9.
  ASSERT_EQ(arguments.size(), 9u);
  EXPECT_EQ(std::vector<std::wstring>(arguments.begin(), arguments.begin() + 5),
            (std::vector<std::wstring>{L"--install", L"--game", L"C:\\Program Files\\Brawlnix\\BNX \"1.9\"\\",
                                       L"--package", L"C:\\Games\\My Item"}));
  EXPECT_EQ(arguments[5], L"--result");
  EXPECT_EQ(ArgumentAfter(arguments, L"--virtual-store"), L"C:\\users\\p\\AppData\\Local\\VirtualStore");
  EXPECT_EQ(run.kind, ElevatedRun::Kind::kRan);
  EXPECT_EQ(run.messages, said);
  // The attributes of a file that does not exist cannot be read, so this value shows that the
  // result file was deleted.
  EXPECT_EQ(::GetFileAttributesW(resultFile.c_str()), INVALID_FILE_ATTRIBUTES) << "the result file was left";
}

TEST(Win32ElevatorTest, ARefusedPromptAndARunWithoutAResultAreToldApart) {
  // An outcome holds whether the program started, its exit code and the system's error.
  // ERROR_CANCELLED alone makes a refusal here; a run that started but left no result file counts
  // as failed.
  const struct {
    const char* what;
    ShellOutcome outcome;
    ElevatedRun::Kind kind;
  } cases[] = {
      {"the player said no", {false, 0, ERROR_CANCELLED}, ElevatedRun::Kind::kRefused},
      {"the program is not there", {false, 0, ERROR_FILE_NOT_FOUND}, ElevatedRun::Kind::kFailed},
      {"it ran and wrote nothing", {true, 6, 0}, ElevatedRun::Kind::kFailed},
  };
  for (const auto& c : cases) {
    Win32Elevator elevator("C:\\Install.exe", "", [&](const ShellRequest&) { return c.outcome; });
    const ElevatedRun run = elevator.Run({"--uninstall", "--game", "C:\\Game", "--package", "C:\\"});
    EXPECT_EQ(run.kind, c.kind) << c.what;
    EXPECT_TRUE(run.messages.empty()) << c.what;
  }
}

// The built program beside a package, and a game folder: the elevated run really made.
class ElevatedRunTest : public ::testing::Test {
 protected:
  // Lays out a package with the built program beside it, and a game folder with the subfolders and
  // the table that the installer looks for.
  void SetUp() override {
    program.Write("Files/Config.dat", kConfig);
    program.Write("Files/pic.bmp", "BM");
    program.Write("Files/zed.dat", "zed bytes");
    const std::string copy = program.str() + "\\Install.exe";
    // The program is copied so that it runs from the package's own folder, as it would for a
    // player.
    ASSERT_TRUE(::CopyFileA(testing::BuiltInstaller().c_str(), copy.c_str(), FALSE));
    for (const char* marker : {"game/bg", "game/sprite"}) root.MakeFolder(marker);
    root.Write("game/Data/Data.txt", kTable);
  }
  ElevatedRun Run(const char* command) {
    // Without a callback the elevator asks the real shell.
    Win32Elevator elevator(program.str() + "\\Install.exe", "");
    return elevator.Run({command, "--game", Game(), "--package", program.str()});
  }
  std::string Game() const { return root.str() + "\\game"; }

  // Both folders are made anew for each test and removed after it, along with whatever the
  // elevated run wrote.
  TempFolder program, root;
};

TEST_F(ElevatedRunTest, TheCommandRunsAndItsMessagesComeBackToTheWindow) {
  const ElevatedRun run = Run("--install");
  // Stops here when no messages came back, and prints the reason, since the checks below would say
  // little.
  ASSERT_EQ(run.kind, ElevatedRun::Kind::kRan) << run.failure;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.messages,
            (std::vector<ShownMessage>{{"The fighter 'Zed' was successfully installed!", 0, "Install"}}));
  // The new entry takes the next free id, 2, in place of <id>, and goes in before the end of the
  // section.
  EXPECT_EQ(root.Read("game/Data/Data.txt"),
            "[game]\r\n<object>\r\n1 fighter.dat\r\n2 zed\r\n<object_end>\r\n\r\n");
  EXPECT_EQ(root.Read("game/sprite/zed.dat"), "zed bytes");
}

TEST_F(ElevatedRunTest, ALinkThePlayerPlantedInTheGameFolderIsRefusedBeforeAnyChange) {
  // The link will lead here. The real sprite folder must go first to free its name, which works
  // because it is still empty.
  root.MakeFolder("outside");
  ::RemoveDirectoryA((Game() + "\\sprite").c_str());
  ASSERT_TRUE(testing::PlantFolderLink(FromCodePage(Game() + "\\sprite"),
                                       FromCodePage(root.str() + "\\outside"), "../outside"));
  // The link is taken away right after the run, before any assertion can leave the test, so it is
  // not there when the temporary folder is cleaned up. RemoveDirectory removes the link and not
  // the folder it leads to.
  const ElevatedRun run = Run("--install");
  ::RemoveDirectoryW(FromCodePage(Game() + "\\sprite").c_str());

  // A refusal by the installer is still a completed run: the failure shows in the exit code and
  // the message, not in the kind.
  ASSERT_EQ(run.kind, ElevatedRun::Kind::kRan) << run.failure;
  EXPECT_NE(run.exitCode, 0);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0].style, 16);
  EXPECT_NE(run.messages[0].text.find(Game() + "\\sprite\\zed.dat"), std::string::npos)
      << run.messages[0].text;
  EXPECT_NE(run.messages[0].text.find("link"), std::string::npos)
      << run.messages[0].text << " / " << run.exitCode;
  // A copy that followed the link would have put the file here.
  EXPECT_FALSE(root.Has("outside/zed.dat"));
  // The refusal comes before the table or the ledger is written, so both are as they were.
  EXPECT_EQ(root.Read("game/Data/Data.txt"), kTable);
  EXPECT_FALSE(root.Has("game/Data/InstalledItems.txt"));
}

}  // namespace
}  // namespace bnx
