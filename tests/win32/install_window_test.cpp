/*
 * Drives the installer from outside, as a player would: each test starts the program on a
 * temporary package folder, finds controls by their layout names, sends window messages, and
 * judges the outcome by message boxes, exit codes and the files left in the game folder. The
 * fixture writes the package, the game folders and the remembered registry folder first, because
 * the started program fills its path box from that entry. The program runs in a process of its
 * own, so a state that follows from a click or key is polled for rather than read once. A result
 * message has to be closed before the program can end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/game_files/game_folder.hpp"
#include "core/package/credits.hpp"
#include "crlf.hpp"
#include "game_folder_builder.hpp"
#include "installer_process.hpp"
#include "ledger_text.hpp"
#include "native_file_system.hpp"
#include "platform/registry_settings.hpp"
#include "sample_pictures.hpp"
#include "temp_folder.hpp"
#include "ui/layout.hpp"
#include "ui/win32/dpi.hpp"

namespace bnx {
namespace {

using testing::Crlf;
using testing::InstallerProcess;
using testing::PollUntil;
using testing::TempFolder;
using testing::TextOf;

constexpr const char* kHeader = testing::kLedgerHeader;
// Two objects with the ids 1 and 2, so an installed item gets 3, and a background section that an
// install has to leave as it is.
const std::string kTable = Crlf({"[game]", "<object>", "1 fighter.dat", "2 fighter2.dat", "<object_end>",
                                 "<background>", "1", "<background_end>"});

// Only the picture's name varies. The <id> in the data block stands for the number chosen at
// install: "<id> zed" becomes "3 zed" in a table that holds 1 and 2.
std::string ConfigOf(const std::string& picture) {
  return "<Name>\r\nZed\r\n</Name>\r\n<Creator>\r\nSomeone\r\n</Creator>\r\n"
         "<Description>\r\nA fighter.\r\nSecond line.\r\n</Description>\r\n<Image>\r\n" +
         picture +
         "\r\n</Image>\r\n<Type>\r\n0\r\n</Type>\r\n<Install>\r\nzed.dat , sprite\\zed.dat\r\n</Install>\r\n"
         "<Data>\r\n<id> zed\r\n  sprite\\zed.dat\r\n</Data>\r\n";
}

// A player's machine: the program beside its package, a game folder remembered from an earlier run, and
// a second folder whose ledger already holds the item. The installers' shared registry entry is put back
// as it was afterwards.
class InstallWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the entry is overwritten below, since TearDown can only put back what was saved
    // here.
    previous_ = settings_.Get(kSettingsApp, kSettingsSection, kSettingsKey, kNoRememberedFolder);
    program.Write("Files/Config.dat", ConfigOf("pic.bmp"));
    program.Write("Files/pic.bmp", testing::kGreenBitmap);
    program.Write("Files/zed.dat", "zed bytes");
    testing::MakeGameFolder(game.path() / "Brawlnix", kTable);
    // Its path is the first folder's with one character added, so a single typed "2" leads from a
    // folder without the item to one with it.
    game.Write("Brawlnix2/Data/InstalledItems.txt",
               std::string(kHeader) + "<-------------->\r\nZed\r\n3 zed\r\n");
    settings_.Set(kSettingsApp, kSettingsSection, kSettingsKey, GameFolder());
  }
  // GoogleTest runs this even when a failed ASSERT has cut the test short, so the shared entry is
  // restored then too.
  void TearDown() override { settings_.Set(kSettingsApp, kSettingsSection, kSettingsKey, previous_); }

  // Has no trailing backslash: the tests append "2" to reach the second folder and compare the
  // result with the path box character for character.
  std::string GameFolder() const { return game.str() + "\\Brawlnix"; }
  HWND Main(InstallerProcess& installer, HWND window, const char* name) const {
    return installer.Control(window, layout::MainWindow(), name);
  }
  static bool Enabled(HWND control) { return ::IsWindowEnabled(control) != 0; }

  // Made anew for each test, because GoogleTest builds a new fixture object per test; no installed
  // file carries over into the next one.
  TempFolder program, game;

 private:
  RegistrySettings settings_;
  std::string previous_;
};

TEST_F(InstallWindowTest, ShowsThePackageFollowsTheTypedFolderAndInstalls) {
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr) << "the main window never showed";

  EXPECT_EQ(TextOf(window), "Install Fighter");
  const struct {
    const char* control;
    std::string text;
  } texts[] = {{"lblTopic", "Install Fighter"},
               {"lblName", "Zed"},
               {"lblCreator", "By Someone"},
               {"txtDescription", "A fighter.\r\nSecond line."},
               {"Label1", "Choose Brawlnix folder:"},
               {"txtPath", GameFolder()},
               {"cmdBrowse", "Browse..."},
               {"lblAbout2", "About"},
               {"lblAbout", CreditLine()}};
  for (const auto& t : texts) EXPECT_EQ(TextOf(Main(installer, window, t.control)), t.text) << t.control;
  HWND install = Main(installer, window, "cmdInstall");
  HWND uninstall = Main(installer, window, "cmdUninstall");
  HWND path = Main(installer, window, "txtPath");
  // The remembered folder's ledger does not hold the item yet, so only installing is on offer.
  EXPECT_TRUE(Enabled(install));
  EXPECT_FALSE(Enabled(uninstall));
  EXPECT_EQ(installer.Focus(), path);

  // At the form's size, centred on the screen's work area.
  RECT client, outer;
  ::GetClientRect(window, &client);
  ::GetWindowRect(window, &outer);
  // The layout gives its sizes in twips, 1440 to the inch, so 1440 twips are 96 pixels at 96 dpi;
  // the expected size has to follow the dpi of the screen the test runs on.
  const int dpi = win32::ScreenDpi();
  EXPECT_EQ(client.right, win32::TwipsToPixels(layout::MainWindow().clientWidth, dpi));
  EXPECT_EQ(client.bottom, win32::TwipsToPixels(layout::MainWindow().clientHeight, dpi));
  MONITORINFO screen{};
  // GetMonitorInfo fails unless the size is filled in before the call.
  screen.cbSize = sizeof screen;
  ::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &screen);
  // Compares midpoints within the work area, which leaves out the task bar. The one pixel of slack
  // covers the halves lost in integer division: edges 0 and 801 give 400, not 400.5.
  EXPECT_NEAR((outer.left + outer.right) / 2, (screen.rcWork.left + screen.rcWork.right) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, (screen.rcWork.top + screen.rcWork.bottom) / 2, 1);

  // Each keystroke runs the installed check: the second folder's ledger holds the item.
  const auto end = GameFolder().size();
  ::SendMessageA(path, EM_SETSEL, end, static_cast<LPARAM>(end));  // the caret at the end
  testing::TypeInto(path, "2");
  EXPECT_TRUE(PollUntil([&] { return Enabled(uninstall) && !Enabled(install); }));
  EXPECT_EQ(TextOf(path), GameFolder() + "2");
  // The backspace takes the "2" away again, so the buttons must swap back; this shows the check
  // also runs on deletion and not just on added text.
  testing::TypeInto(path, "\b");
  EXPECT_TRUE(PollUntil([&] { return Enabled(install) && !Enabled(uninstall); }));
  EXPECT_EQ(TextOf(path), GameFolder());

  testing::ClickButton(install);
  const auto box = installer.WaitForMessageBox();
  ASSERT_NE(box.window, nullptr) << "no result message";
  EXPECT_EQ(box.text, "The fighter 'Zed' was successfully installed!");
  EXPECT_EQ(box.title, "Install");
  EXPECT_FALSE(box.hasIcon);
  // An owned box stays above the main window and keeps it from taking input until the box is
  // closed.
  EXPECT_EQ(box.owner, window);
  testing::ClickButton(::GetDlgItem(box.window, IDOK));

  DWORD exitCode = 0;
  ASSERT_TRUE(installer.WaitForExit(exitCode)) << "the program did not end after its result message";
  EXPECT_EQ(exitCode, 0u);
  // The item's two data lines land between the objects 1 and 2, with <id> turned into 3, and the
  // background section comes through unchanged.
  EXPECT_EQ(game.Read("Brawlnix/Data/Data.txt"),
            Crlf({"[game]", "<object>", "1 fighter.dat", "3 zed", "  sprite\\zed.dat", "2 fighter2.dat",
                  "<object_end>", "<background>", "1", "<background_end>", ""}));
  // The ledger records the lines as they were written to the table, with the number 3 rather than
  // <id>.
  EXPECT_EQ(game.Read("Brawlnix/Data/InstalledItems.txt"),
            std::string(kHeader) + "<-------------->\r\nZed\r\n3 zed\r\n  sprite\\zed.dat\r\n\r\n");
  EXPECT_EQ(game.Read("Brawlnix/sprite/zed.dat"), "zed bytes");
}

// Clicks one command of a freshly started program and closes its result message; the program must end.
void RunCommandOnce(const std::string& programFolder, const char* command, const std::string& expected) {
  InstallerProcess installer(programFolder);
  HWND window = installer.WaitForWindow(layout::MainWindow());
  // A failed ASSERT leaves only this function, not the test that called it; the caller goes on to
  // its own checks of the files.
  ASSERT_NE(window, nullptr) << "the main window never showed";
  HWND button = installer.Control(window, layout::MainWindow(), command);
  // The button is enabled only when the ledger fits the command: uninstalling needs the item
  // listed, installing needs it absent. A wait that runs out therefore means that the earlier step
  // left the wrong ledger.
  ASSERT_TRUE(PollUntil([&] { return ::IsWindowEnabled(button) != 0; })) << command;
  testing::ClickButton(button);
  const auto box = installer.WaitForMessageBox();
  ASSERT_NE(box.window, nullptr) << "no result message";
  EXPECT_EQ(box.text, expected);
  testing::ClickButton(::GetDlgItem(box.window, IDOK));
  DWORD exitCode = 0;
  ASSERT_TRUE(installer.WaitForExit(exitCode)) << "the program did not end after its result message";
  EXPECT_EQ(exitCode, 0u);
}

TEST_F(InstallWindowTest, InstallThenUninstallGivesBackAGameFolderThatHeldAFileTheItemReplaces) {
  // Written before the first snapshot, so the final comparison asks for these bytes back and not
  // merely for a file of that name.
  game.Write("Brawlnix/sprite/zed.dat", "the game's own zed");
  auto tree = [&] {
    auto files = testing::SnapshotTree(game.path() / "Brawlnix");
    // The lock file and the ledger stay once made; the table gains an empty line at each rewrite.
    for (const char* file : {"Data/InstalledItems.lock", "Data/InstalledItems.txt", "Data/Data.txt"}) {
      files.erase(file);
    }
    return files;
  };
  const auto before = tree();

  RunCommandOnce(program.str(), "cmdInstall", "The fighter 'Zed' was successfully installed!");
  // Shows that the file really was replaced in between; without this, two commands that did
  // nothing would pass the comparison at the end.
  EXPECT_EQ(game.Read("Brawlnix/sprite/zed.dat"), "zed bytes");
  // A second process does the uninstall, so all it knows about the replaced file comes from what
  // the first one left on disk.
  RunCommandOnce(program.str(), "cmdUninstall", "The fighter 'Zed' was successfuly Uninstalled.");

  EXPECT_EQ(tree(), before);
  // With its one item gone the ledger is the header and an empty line, no longer the separator and
  // item block.
  EXPECT_EQ(game.Read("Brawlnix/Data/InstalledItems.txt"), std::string(kHeader) + "\r\n");
}

// Two windows open on one game folder, as a player who started the installer twice has them: the one whose
// install succeeded ends as soon as its message is closed, while the other stays open.
TEST_F(InstallWindowTest, TheWindowWhoseInstallSucceededEndsAtOnceBesideAnotherOne) {
  // Declared before the process that runs from it: objects are destroyed in reverse order, so the
  // process object goes before its folder does.
  TempFolder otherProgram;
  otherProgram.Write("Files/Config.dat", ConfigOf("pic.bmp"));
  otherProgram.Write("Files/pic.bmp", testing::kGreenBitmap);
  otherProgram.Write("Files/zed.dat", "zed bytes");
  InstallerProcess other(otherProgram.str());
  ASSERT_NE(other.WaitForWindow(layout::MainWindow()), nullptr) << "the other window never showed";
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr) << "the main window never showed";
  HWND install = Main(installer, window, "cmdInstall");
  ASSERT_TRUE(PollUntil([&] { return Enabled(install); }));
  testing::ClickButton(install);
  const auto box = installer.WaitForMessageBox();
  ASSERT_NE(box.window, nullptr) << "no result message";
  EXPECT_EQ(box.text, "The fighter 'Zed' was successfully installed!");
  testing::ClickButton(::GetDlgItem(box.window, IDOK));

  // Starts as 1 so that the 0 expected below can only come from WaitForExit having filled it in.
  DWORD exitCode = 1;
  // An EXPECT, not an ASSERT, so that after a timeout the checks below still tell whether the
  // other window lives and the file was copied.
  EXPECT_TRUE(installer.WaitForExit(exitCode, std::chrono::seconds(10)))
      << "the program did not end while the other window was open";
  EXPECT_EQ(exitCode, 0u);
  // The other program must outlive this one: ending both together would also meet the checks
  // above.
  EXPECT_TRUE(other.Running());
  EXPECT_EQ(game.Read("Brawlnix/sprite/zed.dat"), "zed bytes");
}

// The same while the other window is busy with an install of its own, which holds its thread for a
// while: nothing of this program waits for that one.
TEST_F(InstallWindowTest, TheWindowWhoseInstallSucceededEndsAtOnceWhileAnotherOneInstalls) {
  TempFolder otherProgram;
  // Another item, so the first install does not turn this window's install button off, and a whole
  // folder as its source: every file in Files/kai goes to sprite\kai.
  otherProgram.Write(
      "Files/Config.dat",
      "<Name>\r\nKai\r\n</Name>\r\n<Creator>\r\nSomeone\r\n</Creator>\r\n<Description>\r\nA "
      "fighter.\r\n</Description>\r\n<Image>\r\npic.bmp\r\n</Image>\r\n<Type>\r\n0\r\n</Type>\r\n"
      "<Install>\r\nkai , sprite\\kai\r\n</Install>\r\n<Data>\r\n<id> kai\r\n</Data>\r\n");
  otherProgram.Write("Files/pic.bmp", testing::kGreenBitmap);
  // Many files, so that the other install is still at work when this program ends a few seconds later.
  for (int i = 0; i < 10000; ++i) otherProgram.Write("Files/kai/f" + std::to_string(i) + ".dat", "kai");
  InstallerProcess other(otherProgram.str());
  HWND otherWindow = other.WaitForWindow(layout::MainWindow());
  ASSERT_NE(otherWindow, nullptr) << "the other window never showed";
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr) << "the main window never showed";
  HWND install = Main(installer, window, "cmdInstall");
  HWND otherInstall = other.Control(otherWindow, layout::MainWindow(), "cmdInstall");
  // Both buttons are awaited before either click, so that neither program is still starting up
  // when the timed part begins.
  ASSERT_TRUE(PollUntil([&] { return Enabled(install) && Enabled(otherInstall); }));
  testing::ClickButton(install);
  const auto box = installer.WaitForMessageBox();
  ASSERT_NE(box.window, nullptr) << "no result message";
  EXPECT_EQ(box.text, "The fighter 'Zed' was successfully installed!");
  // Clicked only now, with the first install finished and its message still open. An install waits
  // while another one holds the game folder, so the opposite order would leave this program
  // waiting behind 10000 files.
  testing::ClickButton(otherInstall);
  // The target folder's appearance proves that the other install is at work; closing the message
  // earlier could end this program before there was anything to overlap with.
  ASSERT_TRUE(PollUntil([&] { return game.Has("Brawlnix/sprite/kai"); })) << "the other install never began";
  testing::ClickButton(::GetDlgItem(box.window, IDOK));

  DWORD exitCode = 1;
  // Under a display without a window manager Wine waits 2 s for the closed box to be withdrawn.
  EXPECT_TRUE(installer.WaitForExit(exitCode, std::chrono::seconds(10)))
      << "the program did not end while the other window was busy";
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(other.Running());
  // f9999.dat is last both by number and by name. If it were there already, the other install
  // might have been over, and the quick exit would prove nothing about a busy neighbour.
  EXPECT_FALSE(game.Has("Brawlnix/sprite/kai/f9999.dat")) << "the other install ended first";
}

TEST_F(InstallWindowTest, TabMovesTheFocusInTheLayoutsOrderPastTheDisabledButtonToTheLinks) {
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  std::vector<std::string> visited;
  // Seven steps for six stops: the last one has to show the focus back at txtPath, where it began.
  for (int step = 0; step < 7; ++step) {
    HWND focus = installer.Focus();
    // Kept when the focus is on no control of the chain, so that a stray stop shows up in the list
    // instead of being dropped.
    std::string name = "(other)";
    for (const layout::Control* control : layout::FocusChain(layout::MainWindow())) {
      if (Main(installer, window, control->name) == focus) name = control->name;
    }
    // Noted before the Tab is sent, so the first entry is the focus the window opens with.
    visited.push_back(name);
    ::PostMessageA(focus, WM_KEYDOWN, VK_TAB, 0);
    ::PostMessageA(focus, WM_KEYUP, VK_TAB, 0xC0000000);
    // The result is left unchecked on purpose: if the focus does not move within five seconds, the
    // same name is noted again and the comparison below fails with the whole path shown.
    PollUntil([&] { return installer.Focus() != focus; }, std::chrono::seconds(5));
  }
  // cmdUninstall is absent because it is disabled while the remembered folder lacks the item.
  EXPECT_EQ(visited, (std::vector<std::string>{"txtPath", "cmdBrowse", "cmdInstall", "txtDescription",
                                               "lblAbout", "lblAbout2", "txtPath"}));
}

TEST_F(InstallWindowTest, BrowseOpensTheShellsPickerOverTheWindowAndCancelChangesNothing) {
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  testing::ClickButton(Main(installer, window, "cmdBrowse"));
  const auto picker = installer.WaitForMessageBox();  // the picker is a dialog box too
  ASSERT_NE(picker.window, nullptr) << "no folder picker";
  EXPECT_EQ(picker.owner, window);
  EXPECT_TRUE(testing::HasChildWithText(picker.window, "Choose Brawlnix folder:"));
  // Windows disables the owner for as long as a modal dialog is open.
  EXPECT_FALSE(Enabled(window)) << "the picker is modal";
  testing::ClickButton(::GetDlgItem(picker.window, IDCANCEL));
  // Both conditions are awaited, since the owner's return to life and the end of the picker need
  // not be seen at the same moment.
  EXPECT_TRUE(PollUntil([&] { return Enabled(window) && !::IsWindow(picker.window); }));
  EXPECT_EQ(TextOf(Main(installer, window, "txtPath")), GameFolder());
  EXPECT_TRUE(installer.Running());
}

TEST_F(InstallWindowTest, ClosingTheWindowEndsTheProgramAndChangesNothing) {
  // Taken before the program starts, so that anything written during start-up would count as a
  // change too.
  const auto before = testing::SnapshotTree(game.path());
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  ::PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(installer.WaitForExit(exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(testing::SnapshotTree(game.path()), before);
}

TEST_F(InstallWindowTest, WhileAnInstallWaitsTheWindowAnswersShowsProgressAndClosingItAsksToCancel) {
  // Another installer holds the game folder: the install waits for it on its worker.
  testing::NativeFileSystem fs;
  // Held by the test process itself, which thereby plays the other installer and decides when the
  // wait ends.
  std::unique_ptr<FileLock> held = fs.TryLockFile(GameFolder() + "\\Data\\InstalledItems.lock");
  ASSERT_NE(held, nullptr);
  auto before = testing::SnapshotTree(game.path());
  // Left out of both snapshots: taking the lock has already made the file, and it stays in the
  // folder afterwards, so it says nothing about what the cancelled install did.
  before.erase("Brawlnix/Data/InstalledItems.lock");
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  HWND install = Main(installer, window, "cmdInstall");
  testing::ClickButton(install);

  // The window keeps answering: its controls are disabled, and the progress window comes.
  HWND progress = nullptr;
  // The assignment inside the condition keeps the handle that ended the wait, so the checks below
  // use that same window.
  ASSERT_TRUE(PollUntil([&] { return (progress = installer.VisibleOfClass("BnxProgress")) != nullptr; }));
  EXPECT_EQ(TextOf(progress), "Installing 'Zed'");
  EXPECT_FALSE(Enabled(install));
  EXPECT_FALSE(Enabled(Main(installer, window, "txtPath")));
  EXPECT_FALSE(Enabled(Main(installer, window, "cmdBrowse")));
  DWORD_PTR answered = 0;
  // WM_NULL does nothing, but the call returns non-zero only if the window's thread handles it
  // within 1000 ms. An install run on that thread would be stuck at the lock and the call would
  // give 0.
  EXPECT_NE(::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answered), 0);

  ::PostMessageA(window, WM_CLOSE, 0, 0);
  const auto question = installer.WaitForMessageBox();
  ASSERT_NE(question.window, nullptr) << "closing did not ask";
  EXPECT_EQ(question.text,
            "Cancel the install? The files copied so far are removed and the game folder is left as it was.");
  EXPECT_EQ(question.title, "Installing 'Zed'");
  testing::ClickButton(::GetDlgItem(question.window, IDYES));
  // The question has to be gone before the next WaitForMessageBox, which could otherwise find it
  // again and take it for the result message.
  ASSERT_TRUE(PollUntil([&] { return !::IsWindow(question.window); }));
  // Freed only after the Yes has been given; with the lock released earlier the install could run
  // to its end before anyone cancelled it.
  held.reset();  // the other installer is done

  const auto box = installer.WaitForMessageBox();
  ASSERT_NE(box.window, nullptr) << "no result message";
  EXPECT_EQ(box.text, "The install of 'Zed' was cancelled: the game folder is as it was before.");
  EXPECT_EQ(box.title, "Install");
  testing::ClickButton(::GetDlgItem(box.window, IDOK));
  DWORD exitCode = 1;
  ASSERT_TRUE(installer.WaitForExit(exitCode));
  // Cancelling counts as an ordinary end: the exit code is 0, as after a successful install.
  EXPECT_EQ(exitCode, 0u);
  auto after = testing::SnapshotTree(game.path());
  after.erase("Brawlnix/Data/InstalledItems.lock");
  EXPECT_EQ(after, before);
}

TEST_F(InstallWindowTest, AboutOpensModallyOverTheMainWindowAndComesBackTheSame) {
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  const layout::Form& form = layout::AboutWindow();
  // The second round shows that closing the window leaves nothing behind that would keep it from
  // opening again with the same texts and place.
  for (int round = 1; round <= 2; ++round) {
    testing::ClickLabel(Main(installer, window, "lblAbout2"));
    HWND about = installer.WaitForWindow(form);
    ASSERT_NE(about, nullptr) << "round " << round;
    EXPECT_EQ(TextOf(about), "About");
    EXPECT_EQ(TextOf(installer.Control(about, form, "Label1")), "BNX Items Installer");
    EXPECT_EQ(TextOf(installer.Control(about, form, "Label2")), AuthorCredit());
    EXPECT_EQ(TextOf(installer.Control(about, form, "lblEmail")), AuthorEmail());
    EXPECT_EQ(TextOf(installer.Control(about, form, "lblWebsite")), SiteHost());
    // Owner and tool-window style together keep the About above the main window and give it no
    // task bar button of its own.
    EXPECT_EQ(::GetWindow(about, GW_OWNER), window);
    EXPECT_NE(::GetWindowLongPtrA(about, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_TRUE(PollUntil([&] { return !Enabled(window); }))
        << "the main window takes input beside the About";

    // Centred over the main window.
    RECT outer, inner;
    ::GetWindowRect(window, &outer);
    ::GetWindowRect(about, &inner);
    EXPECT_NEAR((inner.left + inner.right) / 2, (outer.left + outer.right) / 2, 1);
    EXPECT_NEAR((inner.top + inner.bottom) / 2, (outer.top + outer.bottom) / 2, 1);

    ::PostMessageA(about, WM_CLOSE, 0, 0);
    // The main window must be enabled again too, not just the About gone, or the next round's
    // click would go to a window that takes no input.
    EXPECT_TRUE(PollUntil([&] { return !installer.Shows(form) && Enabled(window); })) << "round " << round;
  }
  EXPECT_TRUE(installer.Running()) << "closing the About window ended the program";
}

TEST_F(InstallWindowTest, FailuresAtStartEndTheProgramBeforeTheWindowShows) {
  // The two failures differ in their exit code: a missing description ends with 0, a picture that
  // cannot be read with 1.
  struct Case {
    const char* what;
    std::optional<std::string> config;  // none: no Config.dat
    std::string picture;
    std::string text;  // what the box says, or a part of it
    DWORD exitCode;
  } cases[] = {
      {"no package description", std::nullopt, "pic.bmp",
       "The configuration file 'config.dat' does not exist", 0},
      {"a picture that is none", ConfigOf("broken.bmp"), "broken.bmp", "broken.bmp", 1},
  };
  for (const auto& c : cases) {
    TempFolder here;
    if (c.config) here.Write("Files/Config.dat", *c.config);
    // In the first case this file makes no difference, because without Config.dat nothing names
    // it; in the second its text content is the failure under test.
    here.Write("Files/" + c.picture, "not a picture");
    InstallerProcess installer(here.str());
    const auto box = installer.WaitForMessageBox();
    ASSERT_NE(box.window, nullptr) << c.what;
    EXPECT_EQ(box.title, "Error") << c.what;
    EXPECT_NE(box.text.find(c.text), std::string::npos) << c.what << ": " << box.text;
    EXPECT_TRUE(box.hasIcon) << c.what;
    // Asked while the error box is still open, so a main window shown behind the box would be
    // caught.
    EXPECT_FALSE(installer.Shows(layout::MainWindow())) << c.what;
    testing::ClickButton(::GetDlgItem(box.window, IDOK));
    // Neither case expects 99, so a code that was not filled in cannot pass for a real one.
    DWORD exitCode = 99;
    ASSERT_TRUE(installer.WaitForExit(exitCode)) << c.what;
    EXPECT_EQ(exitCode, c.exitCode) << c.what;
  }
}

}  // namespace
}  // namespace bnx
