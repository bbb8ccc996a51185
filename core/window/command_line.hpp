#pragma once

#include <optional>
#include <string>
#include <vector>

// The installer's command line: what a run without the window is asked to do.
namespace bnx {

// kWindow: the window, on the package that --package names.
enum class CommandKind { kCheck, kPlan, kInstall, kUninstall, kList, kVerify, kHelp, kVersion, kWindow };

struct CommandRequest {
  CommandKind kind = CommandKind::kHelp;
  std::optional<std::string> packageFolder;  // --package DIR: the folder that holds Files
  std::optional<std::string> gameFolder;     // --game DIR, as given
  std::optional<std::string> logFile;        // --log FILE
  std::optional<std::string> resultFile;     // --result FILE: the messages, for the window
  std::optional<std::string> virtualStore;   // --virtual-store DIR: the player's VirtualStore
  bool quiet = false;                        // nothing on standard output
  bool all = false;                          // --verify --all: every item the journal knows
};

// The request, or why the arguments make none.
struct ParsedArguments {
  std::optional<CommandRequest> request;
  std::string error;
};

// Reads the arguments after the program's name: "--check", "--plan", "--install", "--uninstall", "--list",
// "--verify" (one of them), "--all" (with --verify alone), "--game DIR" or "--game=DIR", "--log FILE" or
// "--log=FILE", "--quiet"; or "--help" or "--version". "--package DIR" names the folder that holds the
// package folder Files, in the place of the program's own; given alone it asks for the window on that
// package. With `slashForms` (Windows) also "/check", "/plan", "/install", "/uninstall", "/list",
// "/verify", "/all", "/game=DIR", "/game DIR", "/log=FILE", "/log FILE", "/package=DIR", "/package DIR",
// "/quiet" and "/?", in any case.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments, bool slashForms);

// The two lines of the interface, for a usage error.
std::string UsageText(bool slashForms);
// The usage with what each command and option does and the exit codes.
std::string HelpText(bool slashForms);

}  // namespace bnx
