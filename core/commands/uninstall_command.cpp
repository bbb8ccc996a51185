#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/cancel_message.hpp"
#include "core/commands/command_paths.hpp"
#include "core/commands/commands.hpp"
#include "core/commands/elevation.hpp"
#include "core/commands/path_limit.hpp"
#include "core/commands/recover_first.hpp"
#include "core/commands/result_message.hpp"
#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/game_files/shared_files_place.hpp"
#include "core/journal/journal.hpp"
#include "core/journal/journal_recovery.hpp"
#include "core/journal/journal_uninstall.hpp"
#include "core/package/item_type.hpp"
#include "core/package/package_config.hpp"
#include "core/run/action.hpp"
#include "core/run/fatal_message.hpp"
#include "core/text/file_update.hpp"
#include "core/text/spliced_text.hpp"
#include "core/text/text_lines.hpp"
#include "core/window_ops.hpp"

namespace bnx {
namespace {

[[noreturn]] void ReportNotInstalled(Session& session, const std::string& name) {
  ShowErrorAndEnd(session, "The item '" + name + "' is not installed in this game folder.",
                  Verdict::kNotInstalled);
}

// Whether the ledger holds the item's record, before the lock, without working out the removal.
void CheckInstalled(Session& session, const std::string& gameFolder, const std::string& name) {
  if (!LedgerHoldsRecord(session.fs, gameFolder, name)) ReportNotInstalled(session, name);
}

}  // namespace

void UninstallCommand(Session& session) {
  const RememberedFolders remembered(session.fs);
  const std::string gameFolder = session.window.Path();
  const std::string name = session.window.Name();
  // An install cut short here is no installed item, and leaves files that only recovery takes away.
  RecoverFirst(session, gameFolder);
  CheckInstalled(session, gameFolder, name);

  // The item type words the message; a value that cannot be read is reported before anything changes.
  const int itemType = ItemTypeOrEnd(session, GetConfig(session, "Type"));
  if (auto outside = SharedFileOutside(session.fs, gameFolder)) ShowErrorAndEnd(session, *outside);
  if (auto tooLong = CheckUninstallPathLengths(session.fs, gameFolder, name))
    ShowErrorAndEnd(session, *tooLong);
  if (RunElevatedIfNeeded(session, UninstallPaths(session.fs, gameFolder, name).writes, "--uninstall",
                          gameFolder))
    return;

  std::vector<std::string> kept, saved;
  {
    // Another installer at work on the folder could otherwise lose its record, or bring this one back.
    const auto lock = LockGameFolder(session, gameFolder);
    // An install or uninstall cut short in this folder by another run since is put back first.
    RecoverGameFolder(session.fs, gameFolder);
    // Found again, since another installer may have changed the ledger since.
    const std::string ledgerPath = LedgerPath(gameFolder);
    if (!session.fs.IsFileEvenHidden(ledgerPath)) ReportNotInstalled(session, name);
    const std::unique_ptr<FileView> ledger = session.fs.ViewFile(ledgerPath);
    const std::optional<RecordRemoval> removal = RemoveRecord(ledger->Bytes(), name);
    if (!removal) ReportNotInstalled(session, name);

    // The item's files go back as they were when its journal entry matches the record; an item installed
    // by an older installer has none, and keeps its files as it always did.
    Journal journal(session.fs, gameFolder);
    std::optional<JournalUninstall> files = JournalUninstall::For(journal, name, removal->recorded);
    CommandProgress progress{kActionUninstall, 0, files ? files->FileCount() : 0, 0, 0, true};
    session.window.ReportProgress(progress);
    // Cancelled only before the first change: from here on the uninstall goes to its end.
    if (session.window.CancelRequested()) ReportCancelled(session, kActionUninstall);
    progress.cancellable = false;
    session.window.ReportProgress(progress);
    if (files) files->Stage();

    // Both new contents first; then the table, so that no table line is ever left without its record.
    const std::string tablePath = TablePath(gameFolder);
    try {
      const std::unique_ptr<FileView> table = session.fs.ViewFile(tablePath);
      const SplicedText tableText = TableWithoutLines(table->Bytes(), removal->recorded);
      WriteInOrder(session.fs, {tablePath, tableText.Pieces(), table->Bytes()},
                   {ledgerPath, removal->ledger.Pieces(), std::nullopt});
    } catch (const RuntimeError&) {
      if (files) files->Unstage();
      throw;
    }
    if (files) {
      files->Finish();
      kept = files->Kept();
      saved = files->SavedOriginals();
    }
    progress.filesDone = progress.filesTotal;
    session.window.ReportProgress(progress);
  }

  std::string text = SuccessText(name, kActionUninstall, itemType, 0);
  // The files that changed since the install stay, and the player is told which.
  if (!kept.empty()) text.append(kCrLf).append(KeptFilesLine(kept));
  if (!saved.empty()) text.append(kCrLf).append(SavedOriginalsLine(saved));
  session.window.MessageBox(text, kMsgOk, SuccessTitle(kActionUninstall));
  session.window.EndProgram();
}

}  // namespace bnx
