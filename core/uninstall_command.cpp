#include <string>
#include <vector>

#include "core/action.hpp"
#include "core/commands.hpp"
#include "core/fatal_message.hpp"
#include "core/file_update.hpp"
#include "core/game_lock.hpp"
#include "core/item_type.hpp"
#include "core/ledger.hpp"
#include "core/object_table.hpp"
#include "core/package_config.hpp"
#include "core/result_message.hpp"
#include "core/text_file.hpp"
#include "core/text_lines.hpp"

namespace bnx {
namespace {

[[noreturn]] void ReportNotInstalled(Session& session, const std::string& name) {
  ShowErrorAndEnd(session, "The item '" + name + "' is not installed in this game folder.");
}

// The item's record in the ledger as it is now, and the lines it installed.
struct Removal {
  std::vector<std::string> parts;
  std::size_t index;
  std::vector<std::string> recorded;
};

// Finds the item's record; without a ledger or a record the item is reported as not installed here.
Removal FindRemoval(Session& session, const std::string& gameFolder, const std::string& name) {
  const std::string ledgerPath = LedgerPath(gameFolder);
  if (!session.fs.IsOrdinaryFile(ledgerPath)) ReportNotInstalled(session, name);
  Removal removal{SplitParts(ReadText(session.fs, ledgerPath)), 0, {}};
  removal.index = FindRecord(removal.parts, name);
  if (removal.index == 0) ReportNotInstalled(session, name);
  for (auto& line : FurtherLines(removal.parts[removal.index])) {
    if (!line.empty()) removal.recorded.push_back(std::move(line));
  }
  return removal;
}

// The same answer as FindRemoval, before the lock, without splitting the ledger into its parts.
void CheckInstalled(Session& session, const std::string& gameFolder, const std::string& name) {
  const std::string ledgerPath = LedgerPath(gameFolder);
  if (!session.fs.IsOrdinaryFile(ledgerPath) || !HoldsRecord(session.fs.ReadFile(ledgerPath), name)) {
    ReportNotInstalled(session, name);
  }
}

}  // namespace

void UninstallCommand(Session& session) {
  const std::string gameFolder = session.window.Path();
  const std::string name = session.window.Name();
  CheckInstalled(session, gameFolder, name);

  // The item type words the message; a value that cannot be read is reported before anything changes.
  const int itemType = ItemTypeOrEnd(session, GetConfig(session, "Type"));

  {
    // Another installer at work on the folder could otherwise lose its record, or bring this one back.
    const auto lock = LockGameFolder(session, gameFolder);
    // Found again, since another installer may have changed the ledger since.
    const Removal removal = FindRemoval(session, gameFolder, name);

    // Both new contents first; then the table, so that no table line is ever left without its record.
    const std::string tablePath = TablePath(gameFolder);
    std::string tableBytes = session.fs.ReadFile(tablePath);
    // Views into the table's bytes, so that a big table is not copied line by line.
    std::string table = JoinWithCrLf(RemoveLines(SplitLineViews(tableBytes), removal.recorded));
    table.append(kCrLf);
    WriteInOrder(session.fs, {tablePath, std::move(table), std::move(tableBytes)},
                 {LedgerPath(gameFolder), LedgerWithoutRecord(removal.parts, removal.index), std::nullopt});
  }

  SuccessMsg(session, kActionUninstall, itemType, 0);
  session.window.EndProgram();
}

}  // namespace bnx
