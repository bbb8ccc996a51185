/*
 * Runs a copy of the built installer as a separate process and observes and operates it through
 * its windows. The constructor launches it and keeps the process handles and the id of its first
 * thread. Lookups enumerate that thread's top-level windows, and the waits repeat a lookup through
 * PollUntil until it succeeds, the program ends or time runs out. Clicks and characters are
 * posted, so these calls return before the program has handled them and a caller has to wait for
 * the effect.
 */
#include "installer_process.hpp"

#include <stdexcept>

#include "ui/win32/control_ids.hpp"

namespace bnx::testing {
namespace {

std::string ClassOf(HWND window) {
  char name[256] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

struct Search {
  std::string windowClass;
  HWND found = nullptr;
};

// Returning FALSE ends the enumeration, so the first visible match is kept.
BOOL CALLBACK FindByClass(HWND window, LPARAM l) {
  auto* search = reinterpret_cast<Search*>(l);
  if (::IsWindowVisible(window) && ClassOf(window) == search->windowClass) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindIcon(HWND child, LPARAM l) {
  const LONG_PTR style = ::GetWindowLongPtrA(child, GWL_STYLE);
  // The type bits hold a number, not flags: SS_ICON is 3 and shares bits with SS_CENTER (1) and
  // SS_RIGHT (2), so the whole masked field is compared.
  if (ClassOf(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
      ::SendMessageA(child, STM_GETICON, 0, 0) != 0) {
    *reinterpret_cast<bool*>(l) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::string BuiltInstaller() {
  char self[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string folder = self;
  folder.resize(folder.find_last_of('\\'));
  return folder + "\\" + BNX_INSTALLER_FROM_TESTS;
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before the deadline, so even a zero timeout tests the condition once.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
  }
}

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return "(no answer)";
  // WM_GETTEXT also writes a terminating null but leaves it out of its count: for "abc" the buffer
  // is 4 bytes and the final size 3.
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
  text.resize(copied);
  return text;
}

// Either failure throws before process_ holds any handle, so nothing leaks although the destructor
// does not run.
InstallerProcess::InstallerProcess(const std::string& folder) {
  const std::string program = folder + "\\Install.exe";
  if (!::CopyFileA(BuiltInstaller().c_str(), program.c_str(), FALSE)) {
    throw std::runtime_error("cannot copy " + BuiltInstaller() + " to " + program);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine = "\"" + program + "\"";
  if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process_)) {
    throw std::runtime_error("cannot start " + program);
  }
  // Its windows can be asked for once it waits for input.
  ::WaitForInputIdle(process_.hProcess, 20000);
}

InstallerProcess::~InstallerProcess() {
  // Termination is asynchronous, and Windows will not delete the executable of a running program,
  // hence the wait.
  if (Running()) {
    ::TerminateProcess(process_.hProcess, 99);
    ::WaitForSingleObject(process_.hProcess, 10000);
  }
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

bool InstallerProcess::Running() const { return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

HWND InstallerProcess::FindVisible(const std::string& windowClass) const {
  Search search{windowClass};
  ::EnumThreadWindows(process_.dwThreadId, &FindByClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool InstallerProcess::Shows(const layout::Form& form) const {
  return FindVisible(win32::WindowClassName(form)) != nullptr;
}

HWND InstallerProcess::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return ::GetGUIThreadInfo(process_.dwThreadId, &info) ? info.hwndFocus : nullptr;
}

HWND InstallerProcess::WaitForWindow(const layout::Form& form) {
  HWND found = nullptr;
  // The program ending also stops the wait, giving nullptr early instead of after the full
  // timeout.
  PollUntil([&] { return (found = FindVisible(win32::WindowClassName(form))) != nullptr || !Running(); });
  return found;
}

HWND InstallerProcess::Control(HWND window, const layout::Form& form, const std::string& name) const {
  return ::GetDlgItem(window, win32::ControlId(form, name));
}

MessageBoxSeen InstallerProcess::WaitForMessageBox() {
  MessageBoxSeen box;
  PollUntil([&] { return (box.window = FindVisible("#32770")) != nullptr || !Running(); });
  if (box.window == nullptr) return box;
  box.title = TextOf(box.window);
  box.text = TextOf(::GetDlgItem(box.window, 0xFFFF));  // the text of every message box has this id
  ::EnumChildWindows(box.window, &FindIcon, reinterpret_cast<LPARAM>(&box.hasIcon));
  box.owner = ::GetWindow(box.window, GW_OWNER);
  return box;
}

bool InstallerProcess::WaitForExit(DWORD& exitCode, std::chrono::milliseconds timeout) {
  // Waiting comes first because a running process reports STILL_ACTIVE (259) as its code; on a
  // timeout exitCode is left as it was.
  if (!PollUntil([&] { return !Running(); }, timeout)) return false;
  return ::GetExitCodeProcess(process_.hProcess, &exitCode) != 0;
}

bool HasChildWithText(HWND window, const std::string& text) {
  struct Look {
    const std::string& text;
    bool found = false;
  } look{text};
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM l) -> BOOL {
        auto* seen = reinterpret_cast<Look*>(l);
        // Overwriting is fine because the enumeration stops at the first match.
        seen->found = TextOf(child) == seen->text;
        return !seen->found;
      },
      reinterpret_cast<LPARAM>(&look));
  return look.found;
}

void TypeInto(HWND edit, const std::string& keys) {
  // Without the cast a signed char such as 0xF3 would be sign-extended; with it, WM_CHAR carries
  // 243.
  for (char key : keys) ::PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(key), 1);
}

// Sending instead would block until the click's handler returned, which for a message box means
// until it is closed.
void ClickButton(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

void ClickLabel(HWND label) {
  ::PostMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  ::PostMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

}  // namespace bnx::testing
