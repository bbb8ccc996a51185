/*
 * Turns the argument list of a run into one CommandRequest or an error text, and supplies the
 * usage and help texts. ParseArguments walks the list once: Split reduces each argument to a name
 * and an optional value, folder and file options fill their fields, and CommandNamed turns command
 * names into kinds. The final kind is settled only after the whole list is read, since it depends
 * on which options came together. Nothing here touches the disk, so a folder in the request may
 * not exist.
 */
#include "core/window/command_line.hpp"

#include <algorithm>
#include <string_view>

namespace bnx {
namespace {

// Changes the ASCII letters alone, whatever the locale, so the bytes of other characters stay as
// they were.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// The folder that holds the package folder Files, for a --package value that names the package's own
// Config.dat ("DIR/Files/Config.dat", as a file manager opens it): DIR. Any other value is the folder.
std::string PackageFolderOf(const std::string& value) {
  const auto cut = [](std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos
               ? std::pair{std::string_view(), path}
               : std::pair{path.substr(0, separator), path.substr(separator + 1)};
  };
  // "D:\Pkg\Files\Config.dat" gives `files` "D:\Pkg\Files", then `package` "D:\Pkg". A bare
  // "Config.dat" names no folder to check, so it comes back as given.
  const auto [files, config] = cut(value);
  if (Lower(config) != "config.dat" || files.empty()) return value;
  // `package` is empty for both "Files/Config.dat" and "/Files/Config.dat"; only in the second is
  // `files` longer than `filesName`, by the leading slash, and the result is then that slash, the
  // root.
  const auto [package, filesName] = cut(files);
  if (Lower(filesName) != "files") return value;
  // "Files/Config.dat" given from inside the package's folder: that folder.
  if (package.empty()) return files.size() == filesName.size() ? "." : std::string(files.substr(0, 1));
  return std::string(package);
}

// An argument as a name and, when written "name=value", its value; slash forms become their "--" names.
struct Argument {
  std::string name;
  // None when no "=" was written, but empty for "--game="; ParseArguments looks to the next
  // argument only in the first case.
  std::optional<std::string> value;
};

// Gives none for a text that begins with neither "--" nor, with `slashForms`, "/"; ParseArguments
// refuses such a text unless an option before it took it as its value.
std::optional<Argument> Split(const std::string& text, bool slashForms) {
  std::string_view body;
  if (text.starts_with("--")) {
    body = std::string_view(text).substr(2);
  } else if (slashForms && text.starts_with("/")) {
    if (text == "/?") return Argument{"help", std::nullopt};
    body = std::string_view(text).substr(1);
  } else {
    return std::nullopt;
  }
  Argument argument;
  const std::size_t equals = body.find('=');
  // The first "=" cuts, so "--game=C:\a=b" keeps "C:\a=b" as its value. Without one, `equals` is
  // npos and substr takes the whole body.
  argument.name = std::string(body.substr(0, equals));
  if (equals != std::string_view::npos) argument.value = std::string(body.substr(equals + 1));
  // Only the name is lowered, so "/GAME=C:\Games" gives "game" while its value keeps its case. A
  // "--" name must be in lower case already to be known.
  if (!text.starts_with("--")) argument.name = Lower(argument.name);
  return argument;
}

// kWindow has no name here: ParseArguments chooses it from what was given.
std::optional<CommandKind> CommandNamed(const std::string& name) {
  if (name == "check") return CommandKind::kCheck;
  if (name == "plan") return CommandKind::kPlan;
  if (name == "install") return CommandKind::kInstall;
  if (name == "uninstall") return CommandKind::kUninstall;
  if (name == "list") return CommandKind::kList;
  if (name == "verify") return CommandKind::kVerify;
  if (name == "help") return CommandKind::kHelp;
  if (name == "version") return CommandKind::kVersion;
  return std::nullopt;
}

ParsedArguments Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments, bool slashForms) {
  CommandRequest request;
  std::optional<CommandKind> command;
  bool help = false;
  // The first fault from the left ends the walk, even after help was asked for: "--help --bogus"
  // is refused.
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& text = arguments[at];
    const std::optional<Argument> argument = Split(text, slashForms);
    if (!argument) return Refuse("unexpected argument '" + text + "'");
    const std::string& name = argument->name;
    if (name == "game" || name == "log" || name == "package" || name == "result" || name == "virtual-store") {
      std::optional<std::string>& slot = name == "game"      ? request.gameFolder
                                         : name == "log"     ? request.logFile
                                         : name == "result"  ? request.resultFile
                                         : name == "package" ? request.packageFolder
                                                             : request.virtualStore;
      if (slot) return Refuse("'" + name + "' is given twice");
      // "--log run.txt" takes the next argument, and `++at` keeps the loop from reading it again;
      // in "--game --quiet" the next one is left alone and the missing value is refused below. A
      // next argument with a single "/" is taken, which lets "/tmp/run.log" through.
      std::optional<std::string> value = argument->value;
      // A value that is itself an option means that the value was left out.
      if (!value && at + 1 < arguments.size() && !arguments[at + 1].starts_with("--"))
        value = arguments[++at];
      if (!value || value->empty()) {
        return Refuse("'" + text + "' needs a " + (name == "log" || name == "result" ? "file" : "folder") +
                      " after it");
      }
      slot = name == "package" ? PackageFolderOf(*value) : std::move(*value);
      continue;
    }
    // Comes before the name is looked up, so an unknown "--foo=1" gets this answer too.
    if (argument->value) return Refuse("'" + text + "' takes no value");
    if (name == "quiet") {
      request.quiet = true;
      continue;
    }
    if (name == "all") {
      request.all = true;
      continue;
    }
    const std::optional<CommandKind> kind = CommandNamed(name);
    if (!kind) return Refuse("unknown argument '" + text + "'");
    // Held apart from `command`, so that help may stand beside a command without counting as a
    // second one.
    if (*kind == CommandKind::kHelp) {
      help = true;
      continue;
    }
    // The same command given twice, as in "--check --check", passes.
    if (command && *command != *kind) return Refuse("give only one command, not '" + text + "' as well");
    command = kind;
  }
  // The order of the cases matters. Help wins over whatever else was read; "--all" is refused
  // next, also without a command, as an empty `command` differs from kVerify, so the window case
  // need not test `all`. "--package DIR" alone gives the window, while "--package DIR --quiet"
  // falls through to "no command given".
  if (help) {
    request.kind = CommandKind::kHelp;
  } else if (request.all && command != CommandKind::kVerify) {
    return Refuse("'--all' goes with --verify alone");
  } else if (!command && request.packageFolder && !request.gameFolder && !request.logFile && !request.quiet &&
             !request.resultFile && !request.virtualStore) {
    request.kind = CommandKind::kWindow;
  } else if (!command) {
    return Refuse("no command given");
  } else {
    request.kind = *command;
  }
  return {request, {}};
}

std::string UsageText(bool slashForms, std::string_view program) {
  const std::string name(program);
  std::string text = "Usage: " + name +
                     " [--game DIR] (--check | --plan | --install | --uninstall) [--log FILE] [--quiet]\n"
                     "       " +
                     name + " [--game DIR] (--list | --verify [--all]) [--log FILE] [--quiet]\n" + "       " +
                     name + " --help | --version\n" + "       (each form also with --package DIR; " + name +
                     " --package DIR alone opens the window)\n";
  // The slash lines appear under the same flag that makes Split accept those forms.
  if (slashForms) {
    text +=
        "       (also /check, /plan, /install, /uninstall, /list, /verify, /all, /game=DIR, /log=FILE,\n"
        "        /package=DIR, /quiet, /?)\n";
  }
  return text;
}

// The text is fixed apart from the usage, so a change to the option names in ParseArguments or
// CommandNamed must be made here by hand.
std::string HelpText(bool slashForms, std::string_view program) {
  return "Installs or uninstalls the item of the package folder Files beside this program, without the\n"
         "window. Started without arguments, the program opens its window.\n\n" +
         UsageText(slashForms, program) +
         "\n"
         "  --check        check the package and print every finding, one a line, then a summary;\n"
         "                 with --game also what an install into that folder would meet\n"
         "  --plan         print what an install would change, changing nothing\n"
         "  --install      install the item\n"
         "  --uninstall    uninstall the item\n"
         "  --list         print every item the game folder's ledger records, one finding a line: its\n"
         "                 entry, its place in Data\\Data.txt, and the folders and files its install made\n"
         "                 as this installer's journal knows them; changes nothing\n"
         "  --verify       check that the files the item installed are as it wrote them, the backups of\n"
         "                 the files it replaced whole, its entry and record there, and say what an\n"
         "                 uninstall would do with each; repairs nothing\n"
         "  --all          with --verify: every item this installer's journal knows\n"
         "  --game DIR     the game folder; without it, the remembered one, else the one found in the\n"
         "                 game's default installation folder (the remembered folder is never changed)\n"
         "  --package DIR  the package in DIR/Files, in the place of the one beside this program\n"
         "  --log FILE     append what the run did to FILE\n"
         "  --quiet        print nothing on standard output; errors still go to standard error\n"
         "  --result FILE  write the messages of the command to FILE, which must not exist yet, for\n"
         "                 the window that ran the command with an administrator's rights\n"
         "  --virtual-store DIR  use the copies of the game's files that DIR keeps, as Windows' file\n"
         "                 virtualization keeps them for the player\n"
         "  --help         show this text\n"
         "  --version      show the program's version\n"
         "\n"
         "Exit codes:\n"
         "  0  done (--check: no error found; --verify: everything whole)\n"
         "  1  the arguments are wrong; nothing was changed\n"
         "  2  the package is faulty\n"
         "  3  no game folder; or the item is not installed, or already installed\n"
         "  4  another installer is at work on the game folder\n"
         "  5  the command failed and the game folder is as it was\n"
         "  6  the command failed and the game folder could not be put back entirely\n"
         "  7  --verify: a file, backup, table entry or record of an item is changed or missing\n"
         "  8  the command was cancelled (Ctrl+C) and the game folder is as it was\n";
}

}  // namespace bnx
