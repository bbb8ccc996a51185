#include <optional>
#include <string>
#include <vector>

#include "core/action.hpp"
#include "core/commands.hpp"
#include "core/copy_script.hpp"
#include "core/errors.hpp"
#include "core/fatal_message.hpp"
#include "core/file_update.hpp"
#include "core/game_folder.hpp"
#include "core/game_lock.hpp"
#include "core/item_type.hpp"
#include "core/ledger.hpp"
#include "core/object_table.hpp"
#include "core/package_config.hpp"
#include "core/result_message.hpp"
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
  FileUpdate table;
  FileUpdate ledger;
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

// The table's part of the install: the id, the entry, the table's bytes as they are and, when planning
// rather than checking, its new bytes. A table without the item's section, or without a free id, and an
// entry that would not read back from the ledger, are shown and end the program; an unreadable table
// raises RuntimeError. The lines are views into the table's bytes: a table of a hundred thousand lines
// is never copied line by line.
struct TablePlan {
  int id;
  std::string entry;
  std::string table;
  std::string before;
};
enum class TableWork { kCheck, kPlan };

TablePlan PlanTable(Session& session, const Package& package, const std::string& gameFolder, TableWork work) {
  std::string bytes = session.fs.ReadFile(TablePath(gameFolder));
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
  // A record that reads back cut in two would leave table lines that no uninstall can find.
  if (!RecordReadsBack(package.name, entry)) {
    ShowErrorAndEnd(session,
                    "The item cannot be recorded in the ledger Data\\InstalledItems.txt: its name must "
                    "not be empty, and no line of its name or of its Data entry may end in \"" +
                        std::string(kRecordSeparator) + "\".");
  }
  std::string table;
  if (work == TableWork::kPlan) {
    table = JoinWithCrLf(*InsertEntry(lines, package.itemType, entry));
    table.append(kCrLf);
  }
  return {*id, std::move(entry), std::move(table), std::move(bytes)};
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

// Plans the install into the table and the ledger as they are now. The table's lines are gone before the
// ledger is read.
InstallPlan PlanInstall(Session& session, const Package& package, const std::string& gameFolder) {
  TablePlan table = PlanTable(session, package, gameFolder, TableWork::kPlan);
  std::optional<std::string> ledger = ReadLedger(session, gameFolder);
  std::string record = LedgerWithRecord(ledger ? &*ledger : nullptr, package.name, table.entry);
  return {table.id,
          {TablePath(gameFolder), std::move(table.table), std::move(table.before)},
          {LedgerPath(gameFolder), std::move(record), std::move(ledger)}};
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

  int id = 0;
  {
    // Another installer at work on the folder could otherwise lose this entry, or this one its own. The
    // lock is taken before the first change, so that a busy folder is reported with nothing changed.
    const auto lock = LockGameFolder(session, gameFolder);
    Execute(session, package.script, gameFolder, kActionInstall);
    // Planned again, since the copy script or another installer may have changed the table or the ledger.
    const InstallPlan plan = PlanInstall(session, package, gameFolder);
    // The ledger first: a failure between the two writes leaves a record whose lines are not in the
    // table, which an uninstall clears, never table lines that no record covers.
    WriteInOrder(session.fs, plan.ledger, plan.table);
    id = plan.id;
  }

  SuccessMsg(session, kActionInstall, package.itemType, id);
  session.window.EndProgram();
}

}  // namespace bnx
