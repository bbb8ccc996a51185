#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "core/game_files/game_folder.hpp"
#include "installer_process.hpp"
#include "ledger_text.hpp"
#include "platform/code_page_win32.hpp"
#include "platform/registry_settings.hpp"
#include "platform/virtual_store_win32.hpp"
#include "sample_pictures.hpp"
#include "temp_folder.hpp"
#include "ui/layout.hpp"

// Install.exe on the kinds of folders players really have: paths near the system's limit, names the
// code page cannot hold.
namespace bnx {
namespace {

using testing::InstallerProcess;
using testing::TempFolder;
using testing::TextOf;

constexpr const char* kTable = "[game]\r\n<object>\r\n1 fighter.dat\r\n<object_end>\r\n";
constexpr const char* kConfig =
    "<Name>\r\nZed\r\n</Name>\r\n<Creator>\r\nSomeone\r\n</Creator>\r\n<Description>\r\nA fighter.\r\n"
    "</Description>\r\n<Image>\r\npic.bmp\r\n</Image>\r\n<Type>\r\n0\r\n</Type>\r\n<Install>\r\n"
    "zed.dat , sprite\\zed.dat\r\n</Install>\r\n<Data>\r\n<id> zed\r\n</Data>\r\n";

// The wide form of an 8-bit path of the system code page.
std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(
      CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

// Paths of any length, through the wide calls with the prefix that lifts their limit.
std::wstring Long(const std::wstring& path) { return L"\\\\?\\" + path; }

bool MakeFolderW(const std::wstring& path) { return ::CreateDirectoryW(Long(path).c_str(), nullptr) != 0; }

bool WriteFileW(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
  ::CloseHandle(file);
  return ok && written == bytes.size();
}

// The file's bytes, or "(absent)".
std::string ReadFileW(const std::wstring& path) {
  HANDLE file =
      ::CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(absent)";
  std::string bytes(1 << 16, '\0');
  DWORD got = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

bool ExistsW(const std::wstring& path) {
  return ::GetFileAttributesW(Long(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a tree that the 8-bit calls of TempFolder could not reach.
void RemoveTreeW(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW(Long(folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTreeW(path);
      } else {
        ::DeleteFileW(Long(path).c_str());
      }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(Long(folder).c_str());
}

// A game folder made through the wide calls, at any path: its markers and its table.
void MakeGameFolderW(const std::wstring& folder) {
  ASSERT_TRUE(MakeFolderW(folder));
  for (const wchar_t* marker : {L"\\bg", L"\\sprite", L"\\Data"}) ASSERT_TRUE(MakeFolderW(folder + marker));
  ASSERT_TRUE(WriteFileW(folder + L"\\Data\\Data.txt", kTable));
}

// The program beside its package, with the game folder remembered from an earlier run; the shared
// registry entry is put back as it was afterwards.
class PlayerMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = settings_.Get(kSettingsApp, kSettingsSection, kSettingsKey, kNoRememberedFolder);
    program.Write("Files/Config.dat", kConfig);
    program.Write("Files/pic.bmp", testing::kGreenBitmap);
    program.Write("Files/zed.dat", "zed bytes");
  }
  void TearDown() override { settings_.Set(kSettingsApp, kSettingsSection, kSettingsKey, previous_); }

  void Remember(const std::string& folder) {
    settings_.Set(kSettingsApp, kSettingsSection, kSettingsKey, folder);
  }
  std::string Remembered() {
    return settings_.Get(kSettingsApp, kSettingsSection, kSettingsKey, kNoRememberedFolder);
  }

  HWND Main(InstallerProcess& installer, HWND window, const char* name) const {
    return installer.Control(window, layout::MainWindow(), name);
  }

  TempFolder program, game;

 private:
  RegistrySettings settings_;
  std::string previous_;
};

TEST_F(PlayerMachineTest, AGameFolderOf250CharactersIsRefusedBeforeAnyChange) {
  std::string folder = game.str() + "\\";
  folder += std::string(250 - folder.size(), 'g');
  ASSERT_EQ(folder.size(), 250u);
  const std::wstring wide = Wide(folder);
  MakeGameFolderW(wide);
  Remember(folder);

  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(TextOf(Main(installer, window, "txtPath")), folder);
  testing::ClickButton(Main(installer, window, "cmdInstall"));
  const auto box = installer.WaitForMessageBox();
  ASSERT_NE(box.window, nullptr) << "no message";
  EXPECT_EQ(box.title, "Error");
  EXPECT_TRUE(box.hasIcon);
  // The longest of the paths the install would use: the journal's folder beside the ledger.
  EXPECT_NE(box.text.find("more than the 259"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(folder + "\\Data\\InstalledItems.journal\r\n"), std::string::npos) << box.text;
  testing::ClickButton(::GetDlgItem(box.window, IDOK));
  DWORD exitCode = 0;
  EXPECT_TRUE(installer.WaitForExit(exitCode));

  EXPECT_EQ(ReadFileW(wide + L"\\Data\\Data.txt"), kTable);
  for (const wchar_t* written : {L"\\Data\\InstalledItems.txt", L"\\Data\\InstalledItems.lock",
                                 L"\\Data\\InstalledItems.journal", L"\\sprite\\zed.dat"})
    EXPECT_FALSE(ExistsW(wide + written)) << "written: " << std::string(written, written + wcslen(written));
  RemoveTreeW(wide);
}

// Sets an environment variable of this process, and of the programs it starts, for as long as it lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    char previous[32768];
    const DWORD length = ::GetEnvironmentVariableA(name, previous, sizeof previous);
    if (length > 0 && length < sizeof previous) previous_ = std::string(previous, length);
    ::SetEnvironmentVariableA(name, value.c_str());
  }
  ~ScopedEnvironment() { ::SetEnvironmentVariableA(name_, previous_ ? previous_->c_str() : nullptr); }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// What a copy of the built program beside the package prints on its standard output for `arguments`.
std::string PrintedBy(const TempFolder& program, const std::string& arguments) {
  const std::string file = program.str() + "\\Install.exe";
  ::CopyFileA(testing::BuiltInstaller().c_str(), file.c_str(), FALSE);
  const std::string printed = program.str() + "\\printed.txt";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out =
      ::CreateFileA(printed.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  std::string commandLine = "\"" + file + "\" " + arguments;
  PROCESS_INFORMATION process{};
  if (::CreateProcessA(file.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, 60000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(out);
  return testing::ReadBytes(printed);
}

TEST_F(PlayerMachineTest, BelowProgramFilesTheTableAndTheLedgerOfTheVirtualStoreAreTheOnesInstalledInto) {
  const std::string programFiles = ProgramFilesFolder();
  ASSERT_FALSE(programFiles.empty());
  const std::string name = "bnx-player-test-" + std::to_string(::GetCurrentProcessId());
  const std::string folder = programFiles + "\\" + name;
  MakeGameFolderW(Wide(folder));
  const std::string realLedger = std::string(testing::kLedgerHeader) + "<-------------->\r\nOld\r\n5 old\r\n";
  ASSERT_TRUE(WriteFileW(Wide(folder + "\\Data\\InstalledItems.txt"), realLedger));
  // The copies that the game, run as the player, wrote: a table with a fighter of its own, and a ledger.
  TempFolder appData;
  const std::string stored = "VirtualStore" + folder.substr(2) + "\\Data\\";
  const std::string storedTable = "[game]\r\n<object>\r\n1 fighter.dat\r\n3 stored.dat\r\n<object_end>\r\n";
  const std::string storedLedger =
      std::string(testing::kLedgerHeader) + "<-------------->\r\nStored\r\n3 stored.dat\r\n";
  appData.Write(stored + "Data.txt", storedTable);
  appData.Write(stored + "InstalledItems.txt", storedLedger);
  ScopedEnvironment localAppData("LOCALAPPDATA", appData.str());
  Remember(folder);

  // The plan says which copies it would change.
  const std::string plan = PrintedBy(program, "--plan --game \"" + folder + "\"");
  for (const char* file : {"Data.txt", "InstalledItems.txt"}) {
    EXPECT_NE(plan.find(folder + "\\Data\\" + file + ": the VirtualStore copy is in use: " + appData.str() +
                        "\\" + stored + file),
              std::string::npos)
        << plan;
  }

  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  testing::ClickButton(Main(installer, window, "cmdInstall"));
  const auto box = installer.WaitForMessageBox();
  ASSERT_NE(box.window, nullptr) << "no result message";
  EXPECT_EQ(box.text, "The fighter 'Zed' was successfully installed!");
  testing::ClickButton(::GetDlgItem(box.window, IDOK));
  DWORD exitCode = 1;
  EXPECT_TRUE(installer.WaitForExit(exitCode));

  // Id 3 is taken in the table the game reads: the entry gets 2, in that table and its ledger.
  EXPECT_EQ(appData.Read(stored + "Data.txt"),
            "[game]\r\n<object>\r\n1 fighter.dat\r\n2 zed\r\n3 stored.dat\r\n<object_end>\r\n\r\n");
  EXPECT_EQ(appData.Read(stored + "InstalledItems.txt"),
            std::string(testing::kLedgerHeader) +
                "<-------------->\r\nStored\r\n3 stored.dat\r\n<-------------->\r\nZed\r\n2 zed\r\n\r\n");
  EXPECT_EQ(ReadFileW(Wide(folder + "\\Data\\Data.txt")), kTable);
  EXPECT_EQ(ReadFileW(Wide(folder + "\\Data\\InstalledItems.txt")), realLedger);
  // The item's own file has no copy in the store: it lands in the game folder itself.
  EXPECT_EQ(ReadFileW(Wide(folder + "\\sprite\\zed.dat")), "zed bytes");
  RemoveTreeW(Wide(folder));
}

// The game run as the player, with an older installer run as the player too, left the only ledger in the
// VirtualStore: the install adds its record to that ledger, which keeps the older one.
TEST_F(PlayerMachineTest, BelowProgramFilesALedgerOnlyTheStoreHoldsKeepsItsRecords) {
  const std::string programFiles = ProgramFilesFolder();
  ASSERT_FALSE(programFiles.empty());
  const std::string name = "bnx-stored-ledger-test-" + std::to_string(::GetCurrentProcessId());
  const std::string folder = programFiles + "\\" + name;
  RemoveTreeW(Wide(folder));  // what a run cut short left under this process id, which Wine gives again
  MakeGameFolderW(Wide(folder));
  TempFolder appData;
  const std::string stored = "VirtualStore" + folder.substr(2) + "\\Data\\";
  const std::string olderLedger =
      std::string(testing::kLedgerHeader) + "<-------------->\r\nOld\r\n5 old\r\n";
  appData.Write(stored + "InstalledItems.txt", olderLedger);
  ScopedEnvironment localAppData("LOCALAPPDATA", appData.str());

  const std::string onGame = " --game \"" + folder + "\"";
  const std::string plan = PrintedBy(program, "--plan" + onGame);
  EXPECT_NE(plan.find(folder + "\\Data\\InstalledItems.txt: the VirtualStore copy is in use"),
            std::string::npos)
      << plan;
  EXPECT_NE(PrintedBy(program, "--install" + onGame).find("successfully installed"), std::string::npos);
  EXPECT_EQ(appData.Read(stored + "InstalledItems.txt"),
            olderLedger + "<-------------->\r\nZed\r\n2 zed\r\n\r\n");
  EXPECT_FALSE(ExistsW(Wide(folder + "\\Data\\InstalledItems.txt")));
  RemoveTreeW(Wide(folder));
}

// A file of the game that the item replaces, of which the game run as the player keeps a copy in its
// VirtualStore: the install replaces the copy, the uninstall puts the copy's bytes back into it, and the
// real file in Program Files is never touched. The plan and the check name that copy.
TEST_F(PlayerMachineTest, BelowProgramFilesAReplacedFileWithAStoreCopyGetsItsCopyBack) {
  const std::string programFiles = ProgramFilesFolder();
  ASSERT_FALSE(programFiles.empty());
  const std::string name = "bnx-replaced-copy-test-" + std::to_string(::GetCurrentProcessId());
  const std::string folder = programFiles + "\\" + name;
  RemoveTreeW(Wide(folder));  // what a run cut short left under this process id, which Wine gives again
  MakeGameFolderW(Wide(folder));
  ASSERT_TRUE(WriteFileW(Wide(folder + "\\sprite\\zed.dat"), "real zed"));
  TempFolder appData;
  const std::string stored = "VirtualStore" + folder.substr(2) + "\\";
  appData.Write(stored + "sprite\\zed.dat", "stored zed");
  ScopedEnvironment localAppData("LOCALAPPDATA", appData.str());
  const std::string onGame = " --game \"" + folder + "\"";
  const std::string named = folder + "\\sprite\\zed.dat: the VirtualStore copy is in use: " + appData.str() +
                            "\\" + stored + "sprite\\zed.dat";

  for (const char* command : {"--plan", "--check"}) {
    const std::string printed = PrintedBy(program, command + onGame);
    EXPECT_NE(printed.find(named), std::string::npos) << command << ": " << printed;
  }
  EXPECT_NE(PrintedBy(program, "--install" + onGame).find("successfully installed"), std::string::npos);
  EXPECT_EQ(appData.Read(stored + "sprite\\zed.dat"), "zed bytes");
  EXPECT_EQ(ReadFileW(Wide(folder + "\\sprite\\zed.dat")), "real zed");

  const std::string uninstalled = PrintedBy(program, "--uninstall" + onGame);
  EXPECT_NE(uninstalled.find("Uninstalled"), std::string::npos) << uninstalled;
  EXPECT_EQ(appData.Read(stored + "sprite\\zed.dat"), "stored zed");
  EXPECT_EQ(ReadFileW(Wide(folder + "\\sprite\\zed.dat")), "real zed");
  RemoveTreeW(Wide(folder));
}

// The text of another process's window in its wide form.
std::wstring WideTextOf(HWND window) {
  wchar_t text[4096] = {};
  ::SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return text;
}

// Two game folders side by side whose names differ only in letters the Western code page lacks: the
// best-fit conversion of the first is the second.
class LookAlikeFolderTest : public PlayerMachineTest {
 protected:
  void SetUp() override {
    PlayerMachineTest::SetUp();
    ASSERT_EQ(::GetACP(), 1252u) << "the look-alike pair is one of the Western code page";
    unheld = Wide(game.str()) + L"\\\u0141\u00f3d\u017a";  // Łódź
    lookAlike = game.str() +
                "\\L\xf3"
                "dz";  // Lódz
    MakeGameFolderW(unheld);
    MakeGameFolderW(Wide(lookAlike));
    before = testing::SnapshotTree(game.path());
  }
  void TearDown() override {
    RemoveTreeW(unheld);
    PlayerMachineTest::TearDown();
  }

  // Nothing was installed into either folder.
  void ExpectBothUntouched() const {
    EXPECT_EQ(testing::SnapshotTree(game.path()), before);
    EXPECT_EQ(ReadFileW(unheld + L"\\Data\\Data.txt"), kTable);
    for (const wchar_t* written : {L"\\Data\\InstalledItems.txt", L"\\sprite\\zed.dat"})
      EXPECT_FALSE(ExistsW(unheld + written));
  }

  // Waits for the refusal and checks that it names the folder as the player wrote it.
  void ExpectRefusal(InstallerProcess& installer) const {
    const auto box = installer.WaitForMessageBox();
    ASSERT_NE(box.window, nullptr) << "no message";
    EXPECT_EQ(box.title, "Error");
    EXPECT_TRUE(box.hasIcon);
    const std::wstring text = WideTextOf(::GetDlgItem(box.window, 0xFFFF));
    EXPECT_NE(text.find(L"'" + unheld + L"'"), std::wstring::npos);
    EXPECT_NE(text.find(L"code page"), std::wstring::npos);
    testing::ClickButton(::GetDlgItem(box.window, IDOK));
    EXPECT_TRUE(testing::PollUntil([&] { return !::IsWindow(box.window); }));
  }

  std::wstring unheld;
  std::string lookAlike;
  std::map<std::string, std::string> before;
};

TEST_F(LookAlikeFolderTest, ATypedFolderTheCodePageCannotHoldIsRefusedAndTheWindowStays) {
  Remember(lookAlike);
  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  HWND path = Main(installer, window, "txtPath");
  ASSERT_EQ(TextOf(path), lookAlike);
  // Typed over the whole text, one character at a time, as the keyboard sends them.
  ::SendMessageW(path, EM_SETSEL, 0, -1);
  for (wchar_t key : unheld) ::PostMessageW(path, WM_CHAR, key, 1);
  ASSERT_TRUE(testing::PollUntil([&] { return WideTextOf(path) == unheld; }));

  for (const char* command : {"cmdInstall", "cmdUninstall"}) {
    SCOPED_TRACE(command);
    HWND button = Main(installer, window, command);
    ::EnableWindow(button, TRUE);  // Uninstall too, as if the item were recorded
    testing::ClickButton(button);
    ExpectRefusal(installer);
    EXPECT_TRUE(installer.Running());
    EXPECT_EQ(WideTextOf(path), unheld);
  }
  EXPECT_EQ(Remembered(), lookAlike);
  ExpectBothUntouched();
}

TEST_F(LookAlikeFolderTest, ARememberedFolderTheCodePageCannotHoldIsRefusedAtStartAndKept) {
  HKEY key = nullptr;
  const std::wstring keyPath = Wide(RegistrySettings::KeyPath(kSettingsApp, kSettingsSection));
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetValueExW(key, Wide(kSettingsKey).c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(unheld.c_str()),
                             static_cast<DWORD>((unheld.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);

  InstallerProcess installer(program.str());
  HWND window = installer.WaitForWindow(layout::MainWindow());
  ASSERT_NE(window, nullptr);
  ExpectRefusal(installer);
  EXPECT_EQ(TextOf(Main(installer, window, "txtPath")), "");
  EXPECT_TRUE(installer.Running());

  wchar_t stored[1024] = {};
  DWORD size = sizeof stored;
  ASSERT_EQ(::RegQueryValueExW(key, Wide(kSettingsKey).c_str(), nullptr, nullptr,
                               reinterpret_cast<BYTE*>(stored), &size),
            ERROR_SUCCESS);
  ::RegCloseKey(key);
  EXPECT_EQ(std::wstring(stored), unheld) << "the remembered folder was changed";
  ExpectBothUntouched();
}

// A copy of the built program in `folder` (wide: it may be one the code page cannot hold) run with the
// wide command line `arguments`: its exit code and what it wrote on standard error.
struct RanW {
  DWORD code = 0xFFFFFFFF;
  std::string err;
};
RanW RunProgramW(const std::wstring& folder, const std::wstring& arguments, const std::string& errFile) {
  const std::wstring file = folder + L"\\Install.exe";
  ::CopyFileW(Wide(testing::BuiltInstaller()).c_str(), file.c_str(), FALSE);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE err =
      ::CreateFileA(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = err;
  startup.hStdError = err;
  std::wstring commandLine = L"\"" + file + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  RanW ran;
  if (::CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, 60000);
    ::GetExitCodeProcess(process.hProcess, &ran.code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(err);
  ran.err = testing::ReadBytes(errFile);
  return ran;
}

// Every entry point of the command line refuses a path the code page cannot hold, as the window does,
// naming it (its missing letters shown as "?" on the console) and using no look-alike: --game, --package,
// --log, --result, --virtual-store, and the program's own folder when it holds the package.
TEST_F(LookAlikeFolderTest, EveryPathOnTheCommandLineTheCodePageCannotHoldIsRefused) {
  const std::wstring q = L"\"";
  const std::wstring beside = Wide(program.str());
  const std::wstring lookAlikeGame = q + Wide(lookAlike) + q;
  // A package folder, and a program folder with its package, whose names the code page cannot hold.
  const std::wstring unheldPackage = Wide(game.str()) + L"\\pkg\u0141";
  const std::wstring lookAlikePackage = Wide(game.str()) + L"\\pkgL";
  for (const std::wstring& folder : {unheldPackage, lookAlikePackage}) {
    ASSERT_TRUE(MakeFolderW(folder));
    ASSERT_TRUE(MakeFolderW(folder + L"\\Files"));
    ASSERT_TRUE(WriteFileW(folder + L"\\Files\\Config.dat", kConfig));
    ASSERT_TRUE(WriteFileW(folder + L"\\Files\\pic.bmp", testing::kGreenBitmap));
    ASSERT_TRUE(WriteFileW(folder + L"\\Files\\zed.dat", "zed bytes"));
  }
  before = testing::SnapshotTree(game.path());
  const std::string unheldMarked = ToCodePageMarked(unheld);
  const std::string packageMarked = ToCodePageMarked(unheldPackage);
  const std::string logMarked = ToCodePageMarked(Wide(game.str()) + L"\\\u0141og.txt");

  struct Case {
    const char* what;
    std::wstring folder, arguments;
    DWORD code;
    std::string named;
  } cases[] = {
      {"--install --game", beside, L"--install --game " + q + unheld + q, 3, unheldMarked},
      {"/install /game=", beside, L"/install /game=" + q + unheld + q, 3, unheldMarked},
      {"--plan --game", beside, L"--plan --game " + q + unheld + q, 3, unheldMarked},
      {"--check --game", beside, L"--check --game " + q + unheld + q, 3, unheldMarked},
      {"--uninstall --game", beside, L"--uninstall --game " + q + unheld + q, 3, unheldMarked},
      {"--package", beside, L"--check --package " + q + unheldPackage + q, 2, packageMarked},
      {"--log", beside,
       L"--install --game " + lookAlikeGame + L" --log " + q + Wide(game.str()) + L"\\\u0141og.txt" + q, 1,
       logMarked},
      {"--result", beside,
       L"--install --game " + lookAlikeGame + L" --result " + q + Wide(game.str()) + L"\\\u0141og.txt" + q, 1,
       logMarked},
      {"--virtual-store", beside,
       L"--install --game " + lookAlikeGame + L" --virtual-store " + q + unheld + q, 1, unheldMarked},
      {"the program's own folder", unheldPackage, L"--install --game " + lookAlikeGame, 2, packageMarked},
      // Not used when --package names another package and no window runs.
      {"the program's own folder, with --package naming another", unheldPackage,
       L"--check --package " + q + lookAlikePackage + q, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RanW ran = RunProgramW(c.folder, c.arguments, program.str() + "\\err.txt");
    EXPECT_EQ(ran.code, c.code) << ran.err;
    ::DeleteFileW((c.folder + L"\\Install.exe").c_str());
    if (c.code == 0) continue;  // the one case whose paths the code page holds
    EXPECT_NE(ran.err.find("'" + c.named + "'"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("code page (1252) cannot hold"), std::string::npos) << ran.err;
    ExpectBothUntouched();
  }
}

// The window's box of a process, once it shows one.
HWND BoxOfProcess(DWORD pid) {
  struct Search {
    DWORD pid;
    HWND found;
  } search{pid, nullptr};
  testing::PollUntil([&] {
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          ::GetWindowThreadProcessId(window, &owner);
          char name[16] = {};
          ::GetClassNameA(window, name, sizeof name);
          if (owner != s->pid || std::string(name) != "#32770" || !::IsWindowVisible(window)) return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

// The window started from a folder the code page cannot hold names that folder as the cause, instead of
// looking for its package under a look-alike.
TEST_F(LookAlikeFolderTest, TheWindowStartedFromAFolderTheCodePageCannotHoldNamesIt) {
  const std::wstring folder = Wide(game.str()) + L"\\pkg\u0141";
  ASSERT_TRUE(MakeFolderW(folder));
  ASSERT_TRUE(MakeFolderW(folder + L"\\Files"));
  ASSERT_TRUE(WriteFileW(folder + L"\\Files\\Config.dat", kConfig));
  const std::wstring file = folder + L"\\Install.exe";
  ASSERT_TRUE(::CopyFileW(Wide(testing::BuiltInstaller()).c_str(), file.c_str(), FALSE));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + file + L"\"";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
  HWND box = BoxOfProcess(process.dwProcessId);
  ASSERT_NE(box, nullptr) << "no message";
  const std::wstring text = WideTextOf(::GetDlgItem(box, 0xFFFF));
  EXPECT_NE(text.find(L"'" + folder + L"'"), std::wstring::npos);
  EXPECT_NE(text.find(L"code page"), std::wstring::npos);
  testing::ClickButton(::GetDlgItem(box, IDOK));
  EXPECT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace bnx
