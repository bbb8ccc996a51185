#include <optional>
#include <string>
#include <vector>

#include "core/action.hpp"
#include "core/commands.hpp"
#include "core/copy_script.hpp"
#include "core/errors.hpp"
#include "core/fatal_message.hpp"
#include "core/game_folder.hpp"
#include "core/item_type.hpp"
#include "core/ledger.hpp"
#include "core/object_table.hpp"
#include "core/package_config.hpp"
#include "core/result_message.hpp"
#include "core/text_file.hpp"
#include "core/text_lines.hpp"

namespace bnx {
namespace {

struct Package {
  std::string script;
  std::string entryTemplate;
  int itemType;
  std::string name;
};

// What the install writes: both files' new contents, computed before either is written.
struct InstallPlan {
  int id;
  std::string table;  // every line followed by CR LF
  std::string ledger;
};

// Reads the package's tags and checks them; a fault is shown and ends the program.
Package ReadPackage(Session& session) {
  std::string script = GetConfig(session, "Install");
  std::string entryTemplate = GetConfig(session, "Data");
  const std::string type = GetConfig(session, "Type");
  std::string name = GetConfig(session, "Name");
  const int itemType = ItemTypeOrEnd(session, type);
  // The ledger finds a record by its name line, so a name of several lines could never be uninstalled.
  if (name.find_first_of("\r\n") != std::string::npos) {
    ShowErrorAndEnd(session, "The item's name in Config.dat must be a single line:\r\n" + name);
  }
  return {std::move(script), std::move(entryTemplate), itemType, std::move(name)};
}

// The table's part of the install: the id, the entry and, when planning rather than checking, the
// table's new text (every line followed by CR LF). A table without the item's section, or without a
// free id, is shown and ends the program; an unreadable table raises RuntimeError. The lines are views
// into the table's bytes: a table of a hundred thousand lines is never copied line by line.
struct TablePlan {
  int id;
  std::string entry;
  std::string table;
};
enum class TableWork { kCheck, kPlan };

TablePlan PlanTable(Session& session, const Package& package, const std::string& gameFolder, TableWork work) {
  const std::string bytes = session.fs.ReadFile(TablePath(gameFolder));
  const std::vector<std::string_view> lines = SplitLineViews(bytes);
  const Section section = SectionOf(package.itemType);
  if (!HasHeadLine(lines, package.itemType)) {
    ShowErrorAndEnd(session, "The game's table Data\\Data.txt has no line beginning with \"" +
                                 std::string(section.head) + "\", so the item cannot be installed.");
  }
  const std::optional<int> id = GetFreeId(GetUsedIds(lines, package.itemType), package.itemType);
  if (!id) {
    ShowErrorAndEnd(session, "Every id from " + std::to_string(section.threshold + 1) + " to " +
                                 std::to_string(kHighestId) + " is taken in the \"" +
                                 std::string(section.head) +
                                 "\" section of Data\\Data.txt, so the item cannot be installed.");
  }
  std::string entry = MakeEntry(package.entryTemplate, *id);
  std::string table;
  if (work == TableWork::kPlan) table = JoinWithCrLf(*InsertEntry(lines, package.itemType, entry));
  return {*id, std::move(entry), std::move(table)};
}

// The ledger's bytes, or none when there is no ledger yet; an unreadable ledger raises RuntimeError.
std::optional<std::string> ReadLedger(Session& session, const std::string& gameFolder) {
  const std::string ledgerPath = LedgerPath(gameFolder);
  if (session.fs.IsOrdinaryFile(ledgerPath)) return session.fs.ReadFile(ledgerPath);
  // A ledger marked hidden or system still holds the records of every other item: keep them rather
  // than start a new ledger over it.
  try {
    return session.fs.ReadFile(ledgerPath);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// Plans the install into the table and the ledger as they are now. The table comes first, and its bytes
// are gone before the ledger is read.
InstallPlan PlanInstall(Session& session, const Package& package, const std::string& gameFolder) {
  TablePlan table = PlanTable(session, package, gameFolder, TableWork::kPlan);
  const std::optional<std::string> ledger = ReadLedger(session, gameFolder);
  return {table.id, std::move(table.table),
          LedgerWithRecord(ledger ? &*ledger : nullptr, package.name, table.entry)};
}

// Everything of the plan that can fail, without working out the new texts.
void CheckPlan(Session& session, const Package& package, const std::string& gameFolder) {
  (void)PlanTable(session, package, gameFolder, TableWork::kCheck);
  (void)ReadLedger(session, gameFolder);
}

}  // namespace

void InstallCommand(Session& session) {
  const std::string gameFolder = session.window.Path();
  if (!CheckPath(session, gameFolder, true)) return;

  // Everything that can fail without writing is checked before the first change to the game folder.
  const Package package = ReadPackage(session);
  if (auto fault = CheckScript(session.fs, package.script, session.filesPath))
    ReportScriptFault(session, *fault);
  CheckPlan(session, package, gameFolder);

  Execute(session, package.script, gameFolder, kActionInstall);
  // Planned again, since the copy script may have replaced the table or the ledger.
  InstallPlan plan = PlanInstall(session, package, gameFolder);
  // The ledger first: a failure between the two writes leaves a record whose lines are not in the
  // table, which an uninstall clears, never table lines that no record covers.
  session.fs.WriteFile(LedgerPath(gameFolder), plan.ledger);
  WriteWhole(session.fs, TablePath(gameFolder), std::move(plan.table));

  SuccessMsg(session, kActionInstall, package.itemType, plan.id);
  session.window.EndProgram();
}

}  // namespace bnx
