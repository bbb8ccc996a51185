// How the Win32 window answers during an install under Wine: the installer's window entry on the package
// beside the probe and the remembered game folder; once the window shows, Install is clicked, and a
// timer of the window's thread (every millisecond asked, as often as the system gives) notes the longest
// time between two of its ticks until the install's result box is being made, the longest including the
// box's making, and when the progress window first showed. The box is closed as soon as it shows. The
// figures go to the file named on the command line whenever they change: "<longest gap ms> <progress
// shown ms, -1 when never> <install ms> <when the longest gap began, ms> <longest gap with the box, ms>".
#include <cstdio>
#include <string>

#include "ui/layout.hpp"
#include "ui/win32/control_ids.hpp"
#include "ui/win32/installer.hpp"
#include "ui/win32/window_main.hpp"

namespace {

std::string resultFile;
LARGE_INTEGER frequency, clicked;
double last = -1, longest = 0, longestAt = 0, progressShown = -1, ended = -1, boxMade = -1, withBox = 0;

double Now() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - clicked.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

void Write() {
  if (FILE* out = std::fopen(resultFile.c_str(), "w")) {
    std::fprintf(out, "%.1f %.1f %.1f %.1f %.1f\n", longest, progressShown, ended, longestAt, withBox);
    std::fclose(out);
  }
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (last < 0) {
    HWND main = ::FindWindowA(bnx::win32::WindowClassName(bnx::layout::MainWindow()).c_str(), nullptr);
    if (main == nullptr || !::IsWindowVisible(main)) return;
    HWND install = ::GetDlgItem(main, bnx::win32::ControlId(bnx::layout::MainWindow(), "cmdInstall"));
    ::QueryPerformanceCounter(&clicked);
    last = 0;
    ::PostMessageA(install, BM_CLICK, 0, 0);
    return;
  }
  // The install is done once its result shows; closing the box and ending the program are not its work
  // (and taking windows down under Wine without a window manager, as on the benchmarks' virtual
  // display, takes seconds of its own).
  if (ended >= 0) return;
  const double now = Now();
  bool changed = false;
  // The result box is Wine's own dialog, made on this thread once the install is over: its making is
  // kept apart from the install's gaps.
  const double until = boxMade >= 0 ? boxMade : now;
  if (until - last > longest) longest = until - last, longestAt = last, changed = true;
  if (now - last > withBox) withBox = now - last, changed = true;
  last = now;
  HWND progress = ::FindWindowA("BnxProgress", nullptr);
  if (progressShown < 0 && progress != nullptr && ::IsWindowVisible(progress))
    progressShown = now, changed = true;
  // The player reads the box and closes it; the program then ends.
  if (HWND box = ::FindWindowA("#32770", nullptr); box != nullptr && ended < 0) {
    ended = now;
    changed = true;
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  if (changed) Write();
}

// Notes when the first dialog of the thread (the result box) begins to be made.
LRESULT CALLBACK WatchBox(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND && boxMade < 0 && last >= 0) {
    const auto* created = reinterpret_cast<CBT_CREATEWNDA*>(l);
    const char* name = created->lpcs->lpszClass;
    const bool dialog =
        IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) == 32770 : std::string(name) == "#32770";
    if (dialog) boxMade = Now();
  }
  return ::CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  resultFile = commandLine;
  ::QueryPerformanceFrequency(&frequency);
  ::SetTimer(nullptr, 0, 1, &Tick);
  ::SetWindowsHookExA(WH_CBT, &WatchBox, nullptr, ::GetCurrentThreadId());
  return bnx::win32::RunWindowMain(instance, bnx::win32::ProgramFolder());
}
