// How the Win32 window answers during an install under Wine: the installer's window entry on the package
// beside the probe and the remembered game folder; once the window shows, Install is clicked, and a
// timer of the window's thread (every millisecond asked, as often as the system gives) notes the longest
// time between two of its ticks, up to the install's result box, and when the progress window first
// showed. The box is closed as soon as it shows. The figures go to the file named on the command line
// whenever they change:
// "<longest gap ms> <progress shown ms, -1 when never> <install ms> <when the longest gap began, ms>".
#include <cstdio>
#include <string>

#include "ui/layout.hpp"
#include "ui/win32/control_ids.hpp"
#include "ui/win32/installer.hpp"
#include "ui/win32/window_main.hpp"

namespace {

std::string resultFile;
LARGE_INTEGER frequency, clicked;
double last = -1, longest = 0, longestAt = 0, progressShown = -1, ended = -1;

double Now() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - clicked.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

void Write() {
  if (FILE* out = std::fopen(resultFile.c_str(), "w")) {
    std::fprintf(out, "%.1f %.1f %.1f %.1f\n", longest, progressShown, ended, longestAt);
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
  if (now - last > longest) longest = now - last, longestAt = last, changed = true;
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

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  resultFile = commandLine;
  ::QueryPerformanceFrequency(&frequency);
  ::SetTimer(nullptr, 0, 1, &Tick);
  return bnx::win32::RunWindowMain(instance, bnx::win32::ProgramFolder());
}
