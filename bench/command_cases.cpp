// The whole Install and Uninstall commands on a big table and a big ledger, against one cat of both
// files into a copy, and against the durable floor: both files read, each written new, flushed and
// renamed over the old (bnx_durable_floor). The command line's install is timed as a whole process,
// the program itself, against the same floor.
#include <memory>

#include "bench_case.hpp"
#include "bench_session.hpp"
#include "core/commands/commands.hpp"
#include "core/game_files/object_table.hpp"
#include "core/package/item_type.hpp"
#include "inputs.hpp"
#include "reference_table.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct CommandInput {
  fs::path game;
  fs::path table;
  fs::path ledger;
  fs::path copy;
  fs::path program;  // the Linux program beside the package folder
  fs::path config;   // its user settings, which it only reads
  std::string tableBefore, tableInstalled;
  std::string ledgerBefore, ledgerInstalled;
  std::unique_ptr<BenchSession> bench;
};

// Runs a command to its end; it must end with its result message, not with an error.
void RunCommand(CommandInput& input, void (*command)(Session&), const char* title) {
  input.bench->window.lastTitle.clear();
  try {
    command(input.bench->session);
  } catch (const ProgramEnded&) {
  }
  Expect(input.bench->window.lastTitle == title,
         std::string("the command did not end with its ") + title + " message");
}

void RunDurableFloor(const CommandInput& input) {
  const auto result =
      RunTool({OwnFolder() + "/bnx_durable_floor", input.table.string(), input.ledger.string()});
  Expect(result == 0, "bnx_durable_floor failed");
}

#ifdef BNX_INSTALL_PROGRAM
// The program beside the package, as an author ships it, started as a script would start it.
void RunProgramInstall(const CommandInput& input) {
  const auto result = RunTool({input.program.string(), "--install", "--quiet", "--game", input.game.string()},
                              {}, {"XDG_CONFIG_HOME=" + input.config.string()});
  Expect(result == 0, "Install --install did not end with exit code 0");
}
#endif

void RunCat(const CommandInput& input) {
  const auto result = RunTool({"cat", input.table.string(), input.ledger.string()}, input.copy.string());
  Expect(result == 0, "cat failed");
}

std::shared_ptr<CommandInput> MakeInput(const Scale& scale) {
  auto input = std::make_shared<CommandInput>();
  const fs::path root = FreshFolder("command-" + scale.label);
  input->game = root / "game";
  MakeGameFolder(input->game);
  MakeItemPackage(root / "Files");
  input->table = TableFile(input->game);
  input->ledger = LedgerFile(input->game);
  input->copy = root / "copy.txt";
  input->config = root / "config";
#ifdef BNX_INSTALL_PROGRAM
  input->program = root / "Install";
  fs::copy_file(BNX_INSTALL_PROGRAM, input->program);
#endif

  input->tableBefore = TableText(Scaled(kTableLines, scale));
  // The expected table comes from the reference model of the rules, not from the commands timed.
  const auto lines = reference::SplitLines(input->tableBefore);
  const std::string entry =
      MakeEntry(kEntryTemplate, *reference::GetFreeId(reference::GetUsedIds(lines, kFighter), kFighter));
  input->tableInstalled = reference::JoinWithCrLf(*reference::InsertEntry(lines, kFighter, entry));
  input->ledgerBefore = LedgerText(Scaled(kLedgerRecords, scale));
  input->ledgerInstalled =
      input->ledgerBefore.substr(0, input->ledgerBefore.size() - 2) + RecordText(kItemName, entry) + "\r\n";
  input->bench = std::make_unique<BenchSession>(input->game, root / "Files");
  input->bench->window.SetName(std::string(kItemName));

  // One untimed run of each command, which shows that they do the whole work.
  PutGame(input->game, input->tableBefore, input->ledgerBefore);
  RunCommand(*input, InstallCommand, "Install");
  Expect(ReadBytes(input->table) == input->tableInstalled + "\r\n", "the install left another table");
  Expect(ReadBytes(input->ledger) == input->ledgerInstalled, "the install left another ledger");
  RunCommand(*input, UninstallCommand, "Uninstall");
  // Each rewrite of the table leaves one more empty line at its end.
  Expect(ReadBytes(input->table) == input->tableBefore + "\r\n\r\n", "the uninstall left another table");
  Expect(ReadBytes(input->ledger) == input->ledgerBefore, "the uninstall left another ledger");
  Expect(!fs::exists(input->game / "sprite" / "bench_hero"), "the uninstall left the copies");
#ifdef BNX_INSTALL_PROGRAM
  PutGame(input->game, input->tableBefore, input->ledgerBefore);
  RunProgramInstall(*input);
  Expect(ReadBytes(input->table) == input->tableInstalled + "\r\n", "Install --install left another table");
  Expect(ReadBytes(input->ledger) == input->ledgerInstalled, "Install --install left another ledger");
#endif
  return input;
}

}  // namespace

void RegisterCommandCases() {
  for (const Scale& scale : Scales()) {
    auto input = Lazy<CommandInput>([scale] { return MakeInput(scale); });
    const int repetitions = scale.factor > 1 ? 7 : 25;
    auto resetBefore = [input] { PutGame(input().game, input().tableBefore, input().ledgerBefore); };
    // Installed by the command itself, untimed, so that the uninstall has the copies and the journal
    // entry to give the folder back from.
    auto resetInstalled = [input] {
      PutGame(input().game, input().tableBefore, input().ledgerBefore);
      RunCommand(input(), InstallCommand, "Install");
      SettleDisk();
    };
    RegisterTimed(
        "whole_install/ours/" + scale.label, resetBefore,
        [input] { RunCommand(input(), InstallCommand, "Install"); }, repetitions);
    RegisterTimed(
        "whole_install/cat/" + scale.label, resetBefore, [input] { RunCat(input()); }, repetitions);
    RegisterTimed(
        "whole_uninstall/ours/" + scale.label, resetInstalled,
        [input] { RunCommand(input(), UninstallCommand, "Uninstall"); }, repetitions);
    RegisterTimed(
        "whole_uninstall/cat/" + scale.label, resetInstalled, [input] { RunCat(input()); }, repetitions);
    RegisterTimed(
        "whole_install/durable_floor/" + scale.label, resetBefore, [input] { RunDurableFloor(input()); },
        repetitions);
    RegisterTimed(
        "whole_uninstall/durable_floor/" + scale.label, resetInstalled, [input] { RunDurableFloor(input()); },
        repetitions);
#ifdef BNX_INSTALL_PROGRAM
    RegisterTimed(
        "cli_install/ours/" + scale.label, resetBefore, [input] { RunProgramInstall(input()); }, repetitions);
    RegisterTimed(
        "cli_install/durable_floor/" + scale.label, resetBefore, [input] { RunDurableFloor(input()); },
        repetitions);
#endif
  }
}

}  // namespace bnx::bench
