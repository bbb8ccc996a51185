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

// Plans the install into the table and the ledger as they are now. A table without the item's
// section, or without a free id, is shown and ends the program; an unreadable file raises RuntimeError.
InstallPlan PlanInstall(Session& session, const Package& package, const std::string& gameFolder) {
  const std::string tablePath = TablePath(gameFolder);
  std::string tableBytes = session.fs.ReadFile(tablePath);
  const std::vector<std::string> lines = SplitLines(tableBytes);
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
  const std::string entry = MakeEntry(package.entryTemplate, *id);
  // A record that reads back cut in two would leave table lines that no uninstall can find.
  if (!RecordReadsBack(package.name, entry)) {
    ShowErrorAndEnd(session,
                    "The item cannot be recorded in the ledger Data\\InstalledItems.txt: its name must "
                    "not be empty, and no line of its name or of its Data entry may end in \"" +
                        std::string(kRecordSeparator) + "\".");
  }

  const std::string ledgerPath = LedgerPath(gameFolder);
  std::optional<std::string> ledger;
  if (session.fs.IsOrdinaryFile(ledgerPath)) {
    ledger = session.fs.ReadFile(ledgerPath);
  } else {
    // A ledger marked hidden or system still holds the records of every other item: keep them rather
    // than start a new ledger over it.
    try {
      ledger = session.fs.ReadFile(ledgerPath);
    } catch (const RuntimeError&) {
    }
  }
  std::string table = JoinWithCrLf(*InsertEntry(lines, package.itemType, entry));
  table.append(kCrLf);
  std::string record = LedgerWithRecord(ledger ? &*ledger : nullptr, package.name, entry);
  return {*id,
          {tablePath, std::move(table), std::move(tableBytes)},
          {ledgerPath, std::move(record), std::move(ledger)}};
}

}  // namespace

void InstallCommand(Session& session) {
  const std::string gameFolder = session.window.Path();
  if (!CheckPath(session, gameFolder, true)) return;

  // Everything that can fail without writing is checked before the first change to the game folder.
  const Package package = ReadPackage(session);
  if (auto fault = CheckScript(session.fs, package.script, session.filesPath))
    ReportScriptFault(session, *fault);
  (void)PlanInstall(session, package, gameFolder);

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
