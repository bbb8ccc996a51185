#include "ui/win32/command_line_main.hpp"

#include "core/window/command_line.hpp"
#include "platform/code_page_win32.hpp"
#include "platform/default_game_roots.hpp"
#include "platform/elevation_win32.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/registry_settings.hpp"
#include "ui/cli/command_runner.hpp"
#include "ui/cli/console_window.hpp"
#include "ui/win32/console_streams.hpp"
#include "ui/win32/installer.hpp"
#include "ui/win32/picture.hpp"
#include "ui/win32/unheld_folder.hpp"

namespace bnx::win32 {

int RunCommandLineMain(const ProgramStart& start) {
  ConsoleStreams console;
  const ParsedArguments parsed = ParseArguments(start.arguments, true);
  if (!parsed.request) return cli::RefuseArguments(parsed, true, console.Err());
  if (const std::optional<UnheldPath> unheld = FindUnheldPath(&*parsed.request, start)) {
    // The console shows the program's 8-bit texts: the characters the code page lacks as "?".
    console.Err() << cli::ConsoleLines(ToCodePageMarked(UnheldPathText(*unheld)));
    return UnheldPathExitCode(*unheld);
  }
  Win32FileSystem fs;
  // The files the game run as the player sees: the player's own VirtualStore, named by the window when
  // it runs this command with an administrator's rights.
  fs.UseVirtualStore(parsed.request->virtualStore ? VirtualStore::WithStore(*parsed.request->virtualStore)
                                                  : VirtualStore::OfThisPlayer());
  // Nothing is written through a link that leads out of the game folder (or its VirtualStore place):
  // with an administrator's rights from the start, the start-up's recovery included.
  if (parsed.request->gameFolder && (parsed.request->resultFile || RunsElevated())) {
    fs.ConfineWritesToGameFolder(*parsed.request->gameFolder);
  }
  RegistrySettings settings;
  // The picture is only loaded to see that it can be, kept at a pixel's size.
  cli::Machine machine{fs,
                       settings,
                       DefaultGameRoots(),
                       start.programFolder,
                       [](const std::string& file) { Picture::Load(file, 1, 1); },
                       console.Out(),
                       console.Err(),
                       '\\'};
  machine.writeResult = WriteNewFile;
  machine.errIsTerminal = console.ErrIsConsole();
  // Every other run from the moment its command has chosen the game folder, with --game or without.
  machine.confineWritesTo = [&fs](const std::string& gameFolder) {
    fs.ConfineWritesToGameFolder(gameFolder);
  };
  return cli::RunCommandLine(*parsed.request, machine);
}

}  // namespace bnx::win32
