// The installer's window entry (app/main_win32.cpp without arguments) on the package beside the probe,
// ending once its window has been painted: the Wine start-up case times it against a minimal Win32
// program.
#include "quit_at_first_paint.hpp"
#include "ui/win32/installer.hpp"
#include "ui/win32/window_main.hpp"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  bnx::bench::QuitAtFirstPaint quit;
  return bnx::win32::RunWindowMain(instance, bnx::win32::ProgramFolder());
}
