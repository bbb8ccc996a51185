#include <string>
#include <vector>

#include "core/action.hpp"
#include "core/commands.hpp"
#include "core/fatal_message.hpp"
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

}  // namespace

void UninstallCommand(Session& session) {
  const std::string gameFolder = session.window.Path();
  const std::string name = session.window.Name();
  const std::string ledgerPath = LedgerPath(gameFolder);
  if (!session.fs.IsOrdinaryFile(ledgerPath)) ReportNotInstalled(session, name);

  const std::vector<std::string> parts = SplitParts(ReadText(session.fs, ledgerPath));
  const std::size_t index = FindRecord(parts, name);
  if (index == 0) ReportNotInstalled(session, name);
  std::vector<std::string> recorded;
  for (auto& line : FurtherLines(parts[index])) {
    if (!line.empty()) recorded.push_back(std::move(line));
  }

  // The item type words the message; a value that cannot be read is reported before anything changes.
  const int itemType = ItemTypeOrEnd(session, GetConfig(session, "Type"));

  // Both new contents first; then the table, so that no table line is ever left without its record.
  const std::string tablePath = TablePath(gameFolder);
  // Views into the table's bytes, so that a big table is not copied line by line.
  const std::string bytes = session.fs.ReadFile(tablePath);
  const std::vector<std::string_view> table = RemoveLines(SplitLineViews(bytes), recorded);
  const std::string ledger = LedgerWithoutRecord(parts, index);
  WriteWhole(session.fs, tablePath, JoinWithCrLf(table));
  session.fs.WriteFile(ledgerPath, ledger);

  SuccessMsg(session, kActionUninstall, itemType, 0);
  session.window.EndProgram();
}

}  // namespace bnx
