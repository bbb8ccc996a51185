#include "ui/qt/command_line_main.hpp"

#include <QCoreApplication>
#include <iostream>

#include "core/window/command_line.hpp"
#include "platform/default_game_roots.hpp"
#include "platform/file_system_posix.hpp"
#include "platform/terminal.hpp"
#include "ui/cli/command_runner.hpp"
#include "ui/qt/picture_file.hpp"
#include "ui/qt/program_folder.hpp"
#include "ui/qt/qt_settings_store.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

namespace {

// The name the program was started by, without its folder: Install beside a package, or the Debian
// package's bnx-items-installer.
std::string StartedAs(int argc, char** argv) {
  const std::string path = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return name.empty() ? "Install" : name;
}

}  // namespace

int RunCommandLineMain(int argc, char** argv) {
  const ParsedArguments parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc), false);
  if (!parsed.request) return cli::RefuseArguments(parsed, false, std::cerr, StartedAs(argc, argv));
  // Qt's core alone: the program's folder and the picture decoders' plugins, but no display.
  QCoreApplication app(argc, argv);
  PosixFileSystem fs;
  QtSettingsStore settings;
  cli::Machine machine{fs,
                       settings,
                       DefaultGameRoots(),
                       ProgramFolder(),
                       [](const std::string& file) { LoadPicture(file); },
                       std::cout,
                       std::cerr,
                       '/'};
  machine.programName = StartedAs(argc, argv);
  machine.errIsTerminal = StandardErrorIsTerminal();
  const int code = cli::RunCommandLine(*parsed.request, machine);
  std::cout.flush();
  return code;
}

}  // namespace bnx::qt
