#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/commands/cancel_message.hpp"
#include "core/commands/command_paths.hpp"
#include "core/commands/commands.hpp"
#include "core/commands/elevation.hpp"
#include "core/commands/install_preflight.hpp"
#include "core/commands/own_files.hpp"
#include "core/commands/path_limit.hpp"
#include "core/commands/recover_first.hpp"
#include "core/commands/result_message.hpp"
#include "core/digest.hpp"
#include "core/errors.hpp"
#include "core/game_files/game_folder.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/game_files/shared_files_place.hpp"
#include "core/journal/copy_plan.hpp"
#include "core/journal/copy_progress.hpp"
#include "core/journal/install_journal.hpp"
#include "core/journal/journal_recovery.hpp"
#include "core/package/copy_script.hpp"
#include "core/package/item_type.hpp"
#include "core/package/package_config.hpp"
#include "core/run/action.hpp"
#include "core/run/fatal_message.hpp"
#include "core/text/file_update.hpp"
#include "core/text/spliced_text.hpp"
#include "core/text/text_form.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

struct Package {
  std::string script;
  std::string entryTemplate;
  int itemType;
  std::string name;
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
    ShowErrorAndEnd(session, "The item's name in Config.dat must be a single line:\r\n" + name,
                    Verdict::kPackageFault);
  }
  // The ledger would record such a line as one, while the game and a table with lone LFs take it for
  // two: no uninstall could find it again.
  if (HasBareLf(entryTemplate)) {
    ShowErrorAndEnd(session, "The Data tag of Config.dat " + BareLfWords() + ".", Verdict::kPackageFault);
  }
  return {std::move(script), std::move(entryTemplate), itemType, std::move(name)};
}

// What the install writes, worked out from the table and the ledger as they were read: the views hold
// the bytes that the new texts are largely made of. The table is walked line by line in its own bytes:
// a table of a hundred thousand lines is neither copied nor listed.
struct InstallPlan {
  int id;
  std::unique_ptr<FileView> table;
  std::unique_ptr<FileView> ledger;  // none when there is no ledger yet
  SplicedText tableText;
  SplicedText ledgerText;
};

// The ledger's bytes, or none when there is no ledger yet; an unreadable ledger raises RuntimeError.
std::unique_ptr<FileView> ViewLedger(Session& session, const std::string& gameFolder) {
  const std::string ledgerPath = LedgerPath(gameFolder);
  // A ledger marked hidden or system still holds the records of every other item: keep them rather
  // than start a new ledger over it.
  if (session.fs.IsFileEvenHidden(ledgerPath)) return session.fs.ViewFile(ledgerPath);
  return nullptr;
}

// Plans the install into the table and the ledger as they are now. A table without the item's section,
// or without a free id, and an entry that would not read back from the ledger, are shown and end the
// program; an unreadable table or ledger raises RuntimeError.
std::unique_ptr<InstallPlan> PlanInstall(Session& session, const Package& package,
                                         const std::string& gameFolder) {
  std::unique_ptr<FileView> table = session.fs.ViewFile(TablePath(gameFolder));
  const std::string_view bytes = table->Bytes();
  const LineRange lines = TableLines(bytes);
  const Section section = SectionOf(package.itemType);
  if (!HasHeadLine(lines, package.itemType)) {
    // A mark or an encoding that hides the head line is the cause to name.
    if (auto fault = EncodingFault(bytes))
      ShowErrorAndEnd(session, "The game's table Data\\Data.txt " + *fault + ".");
    ShowErrorAndEnd(session, "The game's table Data\\Data.txt has no line beginning with \"" +
                                 std::string(section.head) + "\", so the item cannot be installed.");
  }
  const std::optional<int> id = FindFreeId(lines, package.itemType);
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
                        std::string(kRecordSeparator) + "\".",
                    Verdict::kPackageFault);
  }
  SplicedText tableText = *TableWithEntry(bytes, package.itemType, entry);
  std::unique_ptr<FileView> ledger = ViewLedger(session, gameFolder);
  SplicedText ledgerText = AppendRecord(
      ledger ? std::optional<std::string_view>(ledger->Bytes()) : std::nullopt, package.name, entry);
  return std::make_unique<InstallPlan>(
      InstallPlan{*id, std::move(table), std::move(ledger), std::move(tableText), std::move(ledgerText)});
}

// The table and the ledger are still the files the plan was made from.
bool StillCurrent(Session& session, const InstallPlan& plan, const std::string& gameFolder) {
  if (!plan.table->Unchanged()) return false;
  return plan.ledger ? plan.ledger->Unchanged() : ViewLedger(session, gameFolder) == nullptr;
}

// Writes both files: the ledger first, so that a failure between the two writes leaves a record whose
// lines are not in the table, which an uninstall clears, never table lines that no record covers.
void WriteInstall(Session& session, const InstallPlan& plan, const std::string& gameFolder) {
  const std::optional<std::string_view> ledgerBefore =
      plan.ledger ? std::optional<std::string_view>(plan.ledger->Bytes()) : std::nullopt;
  WriteInOrder(session.fs, {LedgerPath(gameFolder), plan.ledgerText.Pieces(), ledgerBefore},
               {TablePath(gameFolder), plan.tableText.Pieces(), plan.table->Bytes()});
}

// The session with `window` in the place of its own.
Session WithWindow(Session& session, WindowOps& window) {
  return Session{window,
                 session.fs,
                 session.settings,
                 session.defaultGameRoots,
                 session.filesPath,
                 session.configPath,
                 session.lockPatience};
}

// The copy script's steps, worked out before anything is written; a listing that fails is the copy
// error report, with nothing changed.
std::vector<ScriptStep> PlanCopies(Session& session, const Package& package, const std::string& gameFolder) {
  auto planned = PlanScript(session, package.script, gameFolder);
  if (const ScriptLine* failed = std::get_if<ScriptLine>(&planned)) {
    ShowErrorAndEnd(session, CopyErrorText(failed->source, failed->destination));
  }
  return std::move(std::get<std::vector<ScriptStep>>(planned));
}

// What the plan writes into the table and the ledger, for the journal.
PlannedWrites WritesOf(const InstallPlan& plan, const Package& package) {
  return {MakeEntry(package.entryTemplate, plan.id), DigestOfPieces(plan.ledgerText.Pieces()),
          DigestOf(plan.table->Bytes()), DigestOfPieces(plan.tableText.Pieces())};
}

// The writes of the table and the ledger. A ledger that this install made and whose table write then
// failed goes again.
void JournaledWrites(Session& session, const InstallPlan& plan, const Digest& ledgerAfter,
                     const std::string& gameFolder) {
  try {
    WriteInstall(session, plan, gameFolder);
  } catch (const RuntimeError&) {
    try {
      if (!plan.ledger && session.fs.DigestFile(LedgerPath(gameFolder)) == ledgerAfter) {
        session.fs.DeleteFile(LedgerPath(gameFolder));
      }
    } catch (const RuntimeError&) {
    }
    throw;
  }
}

}  // namespace

void InstallCommand(Session& session) {
  const RememberedFolders remembered(session.fs);
  const std::string gameFolder = session.window.Path();
  if (!CheckPath(session, gameFolder, true)) {
    session.report.verdict = Verdict::kNoGameFolder;
    return;
  }
  // Checked and planned on the folder as a run cut short there leaves it once put back or finished.
  RecoverFirst(session, gameFolder);

  // Everything that can fail without writing is checked before the first change to the game folder;
  // planning the table and the ledger is their check.
  const Package package = ReadPackage(session);
  if (auto fault = CheckScript(session.fs, package.script, session.filesPath))
    ReportScriptFault(session, *fault);
  // A package that writes the journal could make the next run delete or restore anything.
  if (auto own = CheckOwnFiles(session.fs, package.script, session.filesPath, gameFolder))
    ShowErrorAndEnd(session, *own, Verdict::kPackageFault);
  if (auto outside = SharedFileOutside(session.fs, gameFolder)) ShowErrorAndEnd(session, *outside);
  if (auto tooLong =
          CheckInstallPathLengths(session.fs, package.script, session.filesPath, gameFolder, package.name))
    ShowErrorAndEnd(session, *tooLong);
  // A folder the player may not change is changed by a run of its own with an administrator's rights,
  // which checks the rest itself.
  if (RunElevatedIfNeeded(
          session,
          InstallPaths(session.fs, package.script, session.filesPath, gameFolder, package.name).writes,
          "--install", gameFolder)) {
    return;
  }
  if (auto fault = CheckInstallTargets(session.fs, package.script, session.filesPath, gameFolder))
    ShowErrorAndEnd(session, *fault);
  std::unique_ptr<InstallPlan> plan = PlanInstall(session, package, gameFolder);

  int id = 0;
  {
    // Another installer at work on the folder could otherwise lose this entry, or this one its own. The
    // lock is taken before the first change, so that a busy folder is reported with nothing changed.
    const auto lock = LockGameFolder(session, gameFolder);
    // An install or uninstall cut short in this folder by another run since is put back first.
    RecoverGameFolder(session.fs, gameFolder);
    // Another window of the installer may have installed the item while this one waited.
    if (LedgerHoldsRecord(session.fs, gameFolder, package.name))
      ShowErrorAndEnd(session, AlreadyInstalledText(package.name), Verdict::kAlreadyInstalled);
    const std::vector<ScriptStep> steps = PlanCopies(session, package, gameFolder);

    CopyProgress progress(session.fs, session.window, steps);
    progress.Report();
    if (session.window.CancelRequested()) ReportCancelled(session, kActionInstall);

    // From the first change on, every failure puts the folder back before it is reported.
    InstallJournal journal(session, gameFolder, package.name, package.itemType);
    RollBackFirstWindow window(session.window, journal);
    Session guarded = WithWindow(session, window);
    try {
      try {
        journal.Begin(steps, WritesOf(*plan, package));
        journal.CarryOut(steps, &progress);
        progress.StopIfCancelled();
      } catch (const CopyFailed& failed) {
        ShowErrorAndEnd(guarded, CopyErrorText(failed.line.source, failed.line.destination, failed.reason));
      }
      // The table and the ledger are written whole: from here on the install goes to its end.
      progress.Report(false);
      // Planned again when the copy script or another installer has changed the table or the ledger
      // since they were read.
      if (!StillCurrent(session, *plan, gameFolder)) {
        plan.reset();
        plan = PlanInstall(guarded, package, gameFolder);
        journal.Replanned(WritesOf(*plan, package));
      }
      JournaledWrites(session, *plan, DigestOfPieces(plan->ledgerText.Pieces()), gameFolder);
      journal.Installed();
    } catch (const InstallCancelled&) {
      journal.RollBack();
      ReportCancelled(session, kActionInstall, journal.RolledBack().unrestored);
    } catch (const RuntimeError&) {
      journal.RollBack();
      throw;
    } catch (const ProgramEnded&) {
      // The message was shown through the guarded session, which told its own report why.
      session.report = guarded.report;
      throw;
    }
    id = plan->id;
    session.report.id = id;
  }

  SuccessMsg(session, kActionInstall, package.itemType, id);
  session.window.EndProgram();
}

}  // namespace bnx
