#include "platform/terminal.hpp"
#include "platform/windows_api.hpp"

namespace bnx {

bool StandardErrorIsTerminal() {
  // A console answers GetConsoleMode; a file, a pipe or no handle at all does not.
  DWORD mode = 0;
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  return error != nullptr && error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode) != 0;
}

}  // namespace bnx
