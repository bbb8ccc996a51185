#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/file_system.hpp"
#include "core/settings_store.hpp"
#include "core/window/command_line.hpp"
#include "ui/cli/console_window.hpp"

namespace bnx::cli {

// What a run of the command line works with: the machine's files and the user's settings, where the
// program lies, and the console.
struct Machine {
  FileSystem& fs;
  SettingsStore& settings;  // only read
  std::vector<std::string> defaultGameRoots;
  std::string programFolder;
  ConsoleWindow::PictureDecoder decodePicture;
  std::ostream& out;
  std::ostream& err;
  char separator = '\\';  // how paths are printed: the core's "\" becomes the platform's own
  // How long a command waits for another installer to finish with the game folder.
  std::chrono::milliseconds lockPatience{5000};
  // Creates the file of --result, which must not exist yet, with the bytes; false when it cannot. None
  // where no window runs the command line with more rights than its own.
  std::function<bool(const std::string& file, const std::string& bytes)> writeResult{};
  // Standard error is a terminal: --install and --uninstall show their progress there
  // (ui/cli/progress_line.hpp).
  bool errIsTerminal = false;
  // Called with the game folder once a command has chosen it, before its first change: from then on the
  // file system writes nothing outside it, where the platform can hold it to that. None: nothing to do.
  std::function<void(const std::string& gameFolder)> confineWritesTo{};
  // The name the program was started by, as the usage and the help name it.
  std::string programName = "Install";
};

// Carries out the request as the window would, on a console window over the core (see the README's
// "Command line"), and returns the exit code. A request for the window (CommandKind::kWindow) is the
// caller's to carry out.
int RunCommandLine(const CommandRequest& request, Machine& machine);

// The exit code and output of arguments that make no request: the usage on standard error.
int RefuseArguments(const ParsedArguments& parsed, bool slashForms, std::ostream& err,
                    const std::string& programName = "Install");

}  // namespace bnx::cli
