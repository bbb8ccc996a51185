#include "ui/win32/installer.hpp"

#include "core/commands/commands.hpp"
#include "core/run/action.hpp"
#include "core/window/progress_text.hpp"
#include "core/window/startup.hpp"
#include "core/window/window_events.hpp"
#include "platform/code_page_win32.hpp"
#include "platform/default_game_roots.hpp"
#include "ui/layout.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/resource_ids.h"
#include "ui/win32/unheld_folder.hpp"
// After <windows.h>, which it needs.
#include <objbase.h>

namespace bnx::win32 {
namespace {

HICON ProgramIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(
      ::LoadImageA(instance, MAKEINTRESOURCEA(BNX_IDI_PROGRAM), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HCURSOR HandCursor(HINSTANCE instance) {
  HCURSOR hand = ::LoadCursorA(instance, MAKEINTRESOURCEA(BNX_IDC_HAND));
  return hand != nullptr ? hand : ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
}

}  // namespace

Installer::Installer(HINSTANCE instance)
    : instance_(instance),
      elevator_(ProgramFile(), VirtualStore::PlayersStoreFolder()),
      dispatch_(settings_),
      dpi_(ScreenDpi()),
      main_(layout::MainWindow(), instance, nullptr, dpi_, FormWindow::Making::kTooltipsLater),
      about_(layout::AboutWindow(), instance, main_.Handle(), dpi_, FormWindow::Making::kEverythingLater),
      ops_(main_, about_, HandCursor(instance)),
      session_{ops_, fs_, settings_, DefaultGameRoots(), {}, {}},
      progress_(instance, main_.Handle(), dpi_),
      thread_(instance) {
  // The table and the ledger the game run as the player sees, wherever Windows virtualized them.
  fs_.UseVirtualStore(VirtualStore::OfThisPlayer());
  // A change the player's rights do not allow is run again with an administrator's.
  session_.elevator = &elevator_;
  ops_.SetPathChangedHandler([this] { OnPathChanged(session_); });
  ops_.SetProgressWindow(&progress_);
  Wire();
}

void Installer::Wire() {
  using layout::Event;
  using layout::FormId;
  main_.onChange = [this](const std::string& control) { OnEvent(FormId::kMain, control, Event::kChange); };
  main_.onClick = [this](const std::string& control) { OnEvent(FormId::kMain, control, Event::kClick); };
  about_.onClick = [this](const std::string& control) { OnEvent(FormId::kAbout, control, Event::kClick); };
  // Closing the main window ends the program at once, unless a command runs: then it asks whether to
  // cancel the command.
  main_.onClose = [this] {
    if (worker_.Running()) return AskCancel();
    dispatch_.Run([this] { ops_.EndProgram(); });
  };
  progress_.onCancel = [this] { AskCancel(); };
}

void Installer::SetProgramIcons() {
  HICON big = ProgramIcon(instance_, ::GetSystemMetrics(SM_CXICON));
  main_.SetIcons(big, ProgramIcon(instance_, ::GetSystemMetrics(SM_CXSMICON)));
  // The About window shows the 32 x 32 picture itself, at its own size.
  about_.SetProgramIcon(ProgramIcon(instance_, 32));
}

void Installer::SetCommandRunning(bool running) {
  if (running) {
    enabledBefore_.clear();
    for (const layout::ControlName name :
         {layout::kPathBox, layout::kBrowseButton, layout::kInstallButton, layout::kUninstallButton}) {
      HWND control = main_.Control(name);
      enabledBefore_.emplace_back(control, ::IsWindowEnabled(control) != FALSE);
      ::EnableWindow(control, FALSE);
    }
    return;
  }
  for (const auto& [control, enabled] : enabledBefore_) ::EnableWindow(control, enabled ? TRUE : FALSE);
  enabledBefore_.clear();
}

void Installer::StartCommand(const layout::Command& command) {
  if (worker_.Running() || RefusedUnheldPath()) return;
  const int action = command.action == &InstallCommand ? kActionInstall : kActionUninstall;
  SetCommandRunning(true);
  progress_.Begin(action, ops_.Name());
  worker_.Start(
      session_,
      [action = command.action](Session& session) {
        // The elevated run's shell call wants the worker's thread in a single-threaded apartment.
        const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        try {
          action(session);
        } catch (...) {
          if (com) ::CoUninitialize();
          throw;
        }
        if (com) ::CoUninitialize();
      },
      [this](const HandlerOutcome& outcome) {
        progress_.End();
        SetCommandRunning(false);
        dispatch_.Finish(outcome);
      });
}

void Installer::AskCancel() {
  if (!worker_.Running() || asking_ || !progress_.Last().cancellable) return;
  asking_ = true;
  HWND owner = progress_.Visible() ? progress_.Handle() : main_.Handle();
  const int answer = ::MessageBoxA(owner, CancelQuestion(progress_.Last().action).c_str(),
                                   progress_.Title().c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  asking_ = false;
  if (answer == IDYES) worker_.RequestCancel();
}

void Installer::OnEvent(layout::FormId form, const std::string& control, layout::Event event) {
  const layout::Command* command = layout::FindCommand(form, control, event);
  if (command == nullptr) return;
  if (command->onWorker) return StartCommand(*command);
  const bool changes = command->action == &InstallCommand || command->action == &UninstallCommand;
  dispatch_.Run([this, command, changes] {
    if (changes && RefusedUnheldPath()) return;
    // Nothing is written through a link that leads out of the game folder the command works on.
    if (changes) fs_.ConfineWritesToGameFolder(ops_.Path());
    command->action(session_);
  });
}

namespace {

// The markers of a game folder are there, by the wide calls that reach any name.
bool HasGameMarkers(const std::wstring& folder) {
  for (const wchar_t* marker : {L"\\bg", L"\\sprite", L"\\data"}) {
    if (::GetFileAttributesW((folder + marker).c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  }
  return true;
}

}  // namespace

void Installer::ReportUnheldFolderAtStart() {
  HWND owner = main_.Handle();
  if (const std::optional<std::wstring>& remembered = settings_.UnheldValue()) {
    ShowUnheldFolder(owner, *remembered);
    return;
  }
  // A first run that found no folder it could use, beside a game folder it had to leave out.
  if (!ops_.Path().empty()) return;
  for (const std::wstring& entry : fs_.UnheldEntries()) {
    if (HasGameMarkers(entry)) return ShowUnheldFolder(owner, entry);
  }
}

bool Installer::RefusedUnheldPath() {
  const std::optional<std::wstring> unheld = ops_.UnheldPath();
  if (unheld) ShowUnheldFolder(reinterpret_cast<HWND>(ops_.Handle()), *unheld);
  return unheld.has_value();
}

int Installer::Run(const std::string& programFolder) {
  ops_.DeferPicture();
  dispatch_.Run([&] { RunStartup(session_, programFolder); });
  main_.CenterOver(nullptr);
  main_.Show();  // painted before it returns
  dispatch_.SetOwner(main_.Handle());
  // What the player does not see at first is made once the window is painted: the tooltips of labels
  // cut short, the About window and the progress window (each window costs Wine milliseconds), and the
  // icons, which Wine turns into the display's own form (7 ms).
  dispatch_.Run([&] {
    SetProgramIcons();
    main_.Finish();
    about_.Finish();
    progress_.Make();
  });
  // The picture is decoded once the window is painted, and drawn into its frame at once. One that
  // cannot be loaded takes the window away again and ends the program with its error alone, as the
  // start-up's other fatal errors do.
  dispatch_.Run([&] {
    try {
      ops_.LoadDeferredPicture();
    } catch (...) {
      ::ShowWindow(main_.Handle(), SW_HIDE);
      throw;
    }
    ::UpdateWindow(main_.Handle());
  });
  ReportUnheldFolderAtStart();

  MSG message;
  BOOL got;
  while ((got = ::GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
    FormWindow::DeliverMessage(message);
  }
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}

std::string ProgramFolder() {
  const std::string path = ProgramFile();
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string ProgramFile() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: ask again with room to spare
  }
  return path;
}

}  // namespace bnx::win32
