/*
 * Checks how the program's arguments become either a request or an error text, and what the usage
 * and help texts say. Two tables drive ParseArguments: accepted rows compare every field of the
 * request, refused rows compare the exact error. A flag passed with the arguments decides whether
 * slash forms are read as options, and the text functions take the same kind of flag.
 */
#include "core/window/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace bnx {
namespace {

// One accepted command line with the request it must give. Empty braces for the game folder or log
// file mean that it was not given.
struct Accepted {
  std::vector<std::string> arguments;
  bool slashForms;
  CommandKind kind;
  std::optional<std::string> game, log;
  bool quiet;
  // Defaults to none, so that rows without a package can leave it off.
  std::optional<std::string> package = std::nullopt;
};

// A value follows as the next argument or after the first equals sign, so --log=a=b names the file
// a=b. Slash forms ignore case, and the dashed forms stay usable beside them. Help wins over
// another command, the same command may be repeated, and a package without a command asks for the
// window. A package path ending in Files and Config.dat, in any case, loses both parts: what is
// left of Files/Config.dat is the current folder, and of /Files/Config.dat the root.
TEST(CommandLine, ParseArguments_AcceptsTheInterface) {
  const Accepted cases[] = {
      {{"--check"}, false, CommandKind::kCheck, {}, {}, false},
      {{"--plan", "--game", "/g"}, false, CommandKind::kPlan, "/g", {}, false},
      {{"--game=/g h", "--install"}, false, CommandKind::kInstall, "/g h", {}, false},
      {{"--uninstall", "--log", "out.log", "--quiet"}, false, CommandKind::kUninstall, {}, "out.log", true},
      {{"--install", "--log=a=b"}, false, CommandKind::kInstall, {}, "a=b", false},
      {{"--help"}, false, CommandKind::kHelp, {}, {}, false},
      {{"--install", "--help"}, false, CommandKind::kHelp, {}, {}, false},
      {{"--version"}, false, CommandKind::kVersion, {}, {}, false},
      {{"--install", "--install"}, false, CommandKind::kInstall, {}, {}, false},
      {{"/CHECK"}, true, CommandKind::kCheck, {}, {}, false},
      {{"/Plan", "/game=C:\\Games\\BNX"}, true, CommandKind::kPlan, "C:\\Games\\BNX", {}, false},
      {{"/install", "/GAME", "C:\\BNX", "/Log=x.log", "/QUIET"},
       true,
       CommandKind::kInstall,
       "C:\\BNX",
       "x.log",
       true},
      {{"/uninstall"}, true, CommandKind::kUninstall, {}, {}, false},
      {{"/?"}, true, CommandKind::kHelp, {}, {}, false},
      {{"--check", "/game", "D:\\BNX"}, true, CommandKind::kCheck, "D:\\BNX", {}, false},
      {{"--package", "/kits/tora", "--install"}, false, CommandKind::kInstall, {}, {}, false, "/kits/tora"},
      {{"--package=/kits/tora"}, false, CommandKind::kWindow, {}, {}, false, "/kits/tora"},
      {{"/Package=C:\\Kits\\Tora"}, true, CommandKind::kWindow, {}, {}, false, "C:\\Kits\\Tora"},
      {{"--list", "--game", "/g"}, false, CommandKind::kList, "/g", {}, false},
      {{"--verify", "--all"}, false, CommandKind::kVerify, {}, {}, false},
      {{"/LIST"}, true, CommandKind::kList, {}, {}, false},
      {{"/all", "/Verify", "/quiet"}, true, CommandKind::kVerify, {}, {}, true},
      // The package's Config.dat, as a file manager opens it, stands for its package.
      {{"--package", "/kits/tora/Files/Config.dat"},
       false,
       CommandKind::kWindow,
       {},
       {},
       false,
       "/kits/tora"},
      {{"--package=/kits/tora/files/CONFIG.DAT"}, false, CommandKind::kWindow, {}, {}, false, "/kits/tora"},
      {{"/package=C:\\Kits\\Tora\\Files\\Config.dat"},
       true,
       CommandKind::kWindow,
       {},
       {},
       false,
       "C:\\Kits\\Tora"},
      {{"--package", "Files/Config.dat"}, false, CommandKind::kWindow, {}, {}, false, "."},
      {{"--package", "/Files/Config.dat"}, false, CommandKind::kWindow, {}, {}, false, "/"},
      // Anything else is the folder as given.
      {{"--package", "/kits/tora/Config.dat"},
       false,
       CommandKind::kWindow,
       {},
       {},
       false,
       "/kits/tora/Config.dat"},
      {{"--package", "/kits/Files/tora.dat"},
       false,
       CommandKind::kWindow,
       {},
       {},
       false,
       "/kits/Files/tora.dat"},
  };
  for (const Accepted& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.arguments, c.slashForms);
    // The checks below read the request, so a refused row has to stop the test here. The messages
    // use the first argument, which means an accepted row must have at least one.
    ASSERT_TRUE(parsed.request.has_value()) << c.arguments.front() << ": " << parsed.error;
    EXPECT_EQ(parsed.request->kind, c.kind) << c.arguments.front();
    EXPECT_EQ(parsed.request->gameFolder, c.game) << c.arguments.front();
    EXPECT_EQ(parsed.request->logFile, c.log) << c.arguments.front();
    EXPECT_EQ(parsed.request->quiet, c.quiet) << c.arguments.front();
    EXPECT_EQ(parsed.request->packageFolder, c.package) << c.arguments.front();
    // The expected flag is worked out from the row itself instead of a field of its own. It knows
    // just these two spellings, so a row with /ALL would need another one here.
    EXPECT_EQ(parsed.request->all,
              std::find(c.arguments.begin(), c.arguments.end(), "--all") != c.arguments.end() ||
                  std::find(c.arguments.begin(), c.arguments.end(), "/all") != c.arguments.end())
        << c.arguments.front();
  }
}

struct Refused {
  std::vector<std::string> arguments;
  bool slashForms;
  std::string error;
};

// Errors quote the argument as typed, except that a repeated option is named without its dashes.
// An argument in option form is unknown, any other is unexpected; with slash forms off, /install
// therefore counts as unexpected. A dashed argument is not taken as a value, so --game before
// --install lacks its folder. A package together with a game folder still needs a command, and
// --all by itself is refused for lacking --verify, not for lacking a command.
TEST(CommandLine, ParseArguments_RefusesWhatIsNotTheInterface) {
  const Refused cases[] = {
      {{}, false, "no command given"},
      {{"--quiet"}, false, "no command given"},
      {{"--instal"}, false, "unknown argument '--instal'"},
      {{"install"}, false, "unexpected argument 'install'"},
      {{"--install", "extra"}, false, "unexpected argument 'extra'"},
      {{"--check", "--install"}, false, "give only one command, not '--install' as well"},
      {{"--install", "--game"}, false, "'--game' needs a folder after it"},
      {{"--game", "--install"}, false, "'--game' needs a folder after it"},
      {{"--install", "--game="}, false, "'--game=' needs a folder after it"},
      {{"--install", "--log"}, false, "'--log' needs a file after it"},
      {{"--install", "--game", "a", "--game", "b"}, false, "'game' is given twice"},
      {{"--install=yes"}, false, "'--install=yes' takes no value"},
      {{"--INSTALL"}, false, "unknown argument '--INSTALL'"},
      {{"--package", "/kits/tora", "--game", "/g"}, false, "no command given"},
      {{"--package"}, false, "'--package' needs a folder after it"},
      {{"--all"}, false, "'--all' goes with --verify alone"},
      {{"--uninstall", "--all"}, false, "'--all' goes with --verify alone"},
      {{"--list", "--verify"}, false, "give only one command, not '--verify' as well"},
      {{"--verify", "--all=yes"}, false, "'--all=yes' takes no value"},
      // The slash forms are Windows' own: elsewhere a slash begins a path.
      {{"/install"}, false, "unexpected argument '/install'"},
      {{"/?"}, false, "unexpected argument '/?'"},
      {{"/install", "/plan"}, true, "give only one command, not '/plan' as well"},
      {{"/frobnicate"}, true, "unknown argument '/frobnicate'"},
  };
  for (const Refused& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.arguments, c.slashForms);
    // Labelled with the expected error because the first row has no arguments to name.
    EXPECT_FALSE(parsed.request.has_value()) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

// A result of npos means the text is absent. The help must contain the whole usage text for the
// same flag, so the two cannot drift apart, and it must explain exit code 6 in these very words.
TEST(CommandLine, UsageText_NamesTheSlashFormsOnlyWhereTheyAreRead) {
  EXPECT_EQ(UsageText(false).find("/check"), std::string::npos);
  EXPECT_NE(UsageText(true).find("/check"), std::string::npos);
  EXPECT_NE(HelpText(false).find(UsageText(false)), std::string::npos);
  EXPECT_NE(HelpText(false).find("6  the command failed and the game folder could not be put back"),
            std::string::npos);
}

}  // namespace
}  // namespace bnx
