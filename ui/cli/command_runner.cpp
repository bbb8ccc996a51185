#include "ui/cli/command_runner.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>

#include "core/commands/change_recorder.hpp"
#include "core/commands/command_paths.hpp"
#include "core/commands/item_listing.hpp"
#include "core/commands/item_verify.hpp"
#include "core/commands/package_check.hpp"
#include "core/commands/recover_first.hpp"
#include "core/errors.hpp"
#include "core/game_files/game_folder.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/journal/journal.hpp"
#include "core/journal/journal_recovery.hpp"
#include "core/package/package_config.hpp"
#include "core/run/command_outcome.hpp"
#include "core/run/handler_outcome.hpp"
#include "core/run/session.hpp"
#include "core/text/text_lines.hpp"
#include "core/window/startup.hpp"
#include "core/window/version.hpp"
#include "core/window/window_events.hpp"
#include "ui/cli/change_text.hpp"
#include "ui/cli/interrupt.hpp"
#include "ui/cli/progress_line.hpp"
#include "ui/cli/read_only_settings.hpp"
#include "ui/cli/run_log.hpp"
#include "ui/command_table.hpp"

namespace bnx::cli {
namespace {

const char* CommandName(CommandKind kind) {
  switch (kind) {
    case CommandKind::kCheck:
      return "--check";
    case CommandKind::kPlan:
      return "--plan";
    case CommandKind::kInstall:
      return "--install";
    case CommandKind::kUninstall:
      return "--uninstall";
    case CommandKind::kList:
      return "--list";
    case CommandKind::kVerify:
      return "--verify";
    case CommandKind::kHelp:
      return "--help";
    case CommandKind::kWindow:
      return "--package";
    case CommandKind::kVersion:
      break;
  }
  return "--version";
}

const char* SeverityText(Finding::Severity severity) {
  switch (severity) {
    case Finding::Severity::kError:
      return "error";
    case Finding::Severity::kWarning:
      return "warning";
    case Finding::Severity::kNote:
      break;
  }
  return "note";
}

std::string Plural(std::size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// One run: the console window over a session of the core, on the machine's files as the request allows.
class Run {
 public:
  Run(const CommandRequest& request, Machine& machine)
      : request_(request),
        machine_(machine),
        settings_(machine.settings),
        // The plan and the log tell the lines a whole-file write changes; an install alone needs no look.
        recorder_(
            machine.fs,
            request.kind == CommandKind::kPlan ? ChangeRecorder::Mode::kDryRun : ChangeRecorder::Mode::kApply,
            request.kind == CommandKind::kPlan || request.logFile.has_value()),
        window_(machine.out, machine.err, machine.decodePicture),
        progress_(window_, machine.err, [] { return InterruptCatcher::Interrupted(); }),
        session_{progress_, recorder_, settings_, machine.defaultGameRoots, {}, {}},
        log_(request.logFile.value_or(""), machine.separator == '\\' ? "\r\n" : "\n"),
        programFolder_(machine.programFolder) {
    window_.SetQuiet(request.quiet);
    session_.lockPatience = machine.lockPatience;
    window_.SetPathChangedHandler([this] { OnPathChanged(session_); });
  }

  int Execute() {
    if (request_.packageFolder) programFolder_ = *request_.packageFolder;
    if (request_.logFile && !log_.Open()) {
      machine_.err << "The log file " << *request_.logFile << " cannot be opened for appending.\n";
      return kExitUsage;
    }
    if (request_.resultFile && !machine_.writeResult) {
      machine_.err << "Install: --result is for the window of the installer on Windows.\n";
      return kExitUsage;
    }
    // The result is written only after the command: a file already there would refuse it once the
    // game folder has been changed.
    if (request_.resultFile &&
        (machine_.fs.Exists(*request_.resultFile) || machine_.fs.IsFolder(*request_.resultFile))) {
      machine_.err << "The result file " << *request_.resultFile
                   << " already exists: give a file that does not exist yet. Nothing was changed.\n";
      return kExitUsage;
    }
    const int code = request_.kind == CommandKind::kCheck ? Check()
                     : request_.kind == CommandKind::kList || request_.kind == CommandKind::kVerify
                         ? ListOrVerify()
                         : Command();
    for (const std::string& said : window_.Said()) log_.Add("Said: " + ReplaceAll(said, kCrLf, " / "));
    if (request_.resultFile) WriteResult();
    log_.Finish(CommandName(request_.kind), std::to_string(code));
    return code;
  }

 private:
  std::ostream& Out() {
    static std::ostream none(nullptr);
    return request_.quiet ? none : machine_.out;
  }
  std::string Shown(const std::string& path) const { return ShownPath(path, {}, machine_.separator); }
  // The path from the root, for a log that is read later from anywhere: a folder given relative to the
  // folder the command ran in is named whole.
  std::string FullPath(const std::string& path) const {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(Shown(path)), error);
    return error ? Shown(path) : full.lexically_normal().string();
  }

  // --check: the package's findings; with --game, what an install into that folder would meet.
  int Check() {
    SetPackagePaths(session_, programFolder_);
    if (request_.gameFolder) {
      if (!GivenFolderExists() || !CheckPath(session_, *request_.gameFolder, true)) return kExitNotApplicable;
      log_.Add("Game folder: " + FullPath(*request_.gameFolder));
      TellCopiesInUse(*request_.gameFolder);
    }
    window_.SetDecodePictures(true);
    // A folder that a run left halfway is checked as recovery will leave it, which the check only plans.
    ChangeRecorder recovered(machine_.fs, ChangeRecorder::Mode::kDryRun, false);
    Session checked{window_,
                    recovered,
                    settings_,
                    machine_.defaultGameRoots,
                    session_.filesPath,
                    session_.configPath,
                    session_.lockPatience};
    if (request_.gameFolder) {
      for (const PendingRecovery& entry : PendingRecoveries(machine_.fs, *request_.gameFolder)) {
        Out() << Shown(*request_.gameFolder) << ": note: " << RecoveryNotice(entry, false) << "\n";
      }
      RecoverGameFolder(recovered, *request_.gameFolder);
    }
    const std::vector<Finding> findings = CheckPackage(checked, request_.gameFolder);
    for (const Finding& finding : findings) {
      // A game file as it is spelt on the disk; the package's files as the finding names them.
      Out() << (request_.gameFolder && finding.file.starts_with(*request_.gameFolder)
                    ? machine_.fs.DisplayPath(finding.file)
                    : Shown(finding.file));
      if (finding.line > 0) Out() << ":" << finding.line;
      Out() << ": " << SeverityText(finding.severity) << ": " << ReplaceAll(finding.text, kCrLf, " ") << "\n";
    }
    const std::size_t errors = CountOf(findings, Finding::Severity::kError);
    const std::size_t warnings = CountOf(findings, Finding::Severity::kWarning);
    Out() << "Package checked: " << Plural(errors, "error") << ", " << Plural(warnings, "warning") << ".\n";
    log_.Add("Findings: " + Plural(errors, "error") + ", " + Plural(warnings, "warning"));
    return errors == 0 ? kExitDone : kExitPackageFault;
  }

  // --list, --verify: the core's findings on the game folder, which is read and never recovered, so that
  // neither the start-up sequence nor the lock of a command runs.
  int ListOrVerify() {
    if (!ChooseGameFolder()) return kExitNotApplicable;
    gameFolder_ = window_.Path();
    log_.Add("Game folder: " + FullPath(gameFolder_));
    std::optional<std::string> item;
    if (request_.kind == CommandKind::kVerify && !request_.all) {
      // The package's item: its name alone is read.
      const HandlerOutcome read = RunHandler([&] { item = ReadItemName(session_, programFolder_); });
      if (read.kind == HandlerOutcome::Kind::kFailed) Fail(read.error);
      if (read.kind != HandlerOutcome::Kind::kReturned) return kExitPackageFault;
    }
    // One line a finding, put together in a buffer written out a block at a time: a big ledger's tens of
    // thousands of lines then cost a few writes.
    constexpr std::size_t kBlock = 1 << 16;
    std::string lines;
    lines.reserve(kBlock + 1024);
    std::ostream& out = Out();
    const auto flush = [&] {
      out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
      lines.clear();
    };
    const FindingSink print = [&](const FolderFinding& finding) {
      const std::size_t start = lines.size();
      lines.append(finding.file);
      std::replace(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end(), '\\', machine_.separator);
      if (finding.line > 0) {
        char number[24];
        const char* end = std::to_chars(number, number + sizeof number, finding.line).ptr;
        lines.append(1, ':').append(std::string_view(number, static_cast<std::size_t>(end - number)));
      }
      lines.append(": ").append(finding.state).append(": ");
      if (finding.text.find('\r') == std::string_view::npos) {
        lines.append(finding.text);
      } else {
        lines.append(ReplaceAll(finding.text, kCrLf, " "));
      }
      lines.push_back('\n');
      if (lines.size() >= kBlock) flush();
    };
    FolderReport report;
    const HandlerOutcome outcome = RunHandler([&] {
      report = request_.kind == CommandKind::kList
                   ? ListItems(session_.fs, gameFolder_, machine_.lockPatience, print)
                   : VerifyItems(session_.fs, gameFolder_, item, machine_.lockPatience, print);
    });
    flush();
    if (outcome.kind != HandlerOutcome::Kind::kReturned) {
      Fail(outcome.error);
      return kExitFailedUnchanged;
    }
    if (!report.error.empty()) {
      machine_.err << report.error << "\n";
    } else {
      out << report.summary << "\n";
      log_.Add(report.summary);
    }
    return ExitCodeOf(report.verdict, false);
  }

  // --plan, --install, --uninstall: the start-up sequence, the game folder, then the command itself.
  int Command() {
    const HandlerOutcome startup =
        RunHandler([this] { RunStartup(session_, programFolder_, StartupRecovery::kLeftToTheCommand); });
    if (startup.kind == HandlerOutcome::Kind::kFailed) Fail(startup.error);
    // Everything the start-up sequence refuses is the package's fault.
    if (startup.kind != HandlerOutcome::Kind::kReturned) return kExitPackageFault;

    if (!ChooseGameFolder()) return kExitNotApplicable;
    gameFolder_ = window_.Path();
    if (machine_.confineWritesTo) machine_.confineWritesTo(gameFolder_);
    log_.Add("Game folder: " + FullPath(gameFolder_));
    if (const std::optional<int> code = RecoverFirst()) return *code;
    if (request_.kind != CommandKind::kUninstall && window_.UninstallEnabled()) {
      // The window would offer only Uninstall.
      machine_.err << "The item '" << window_.Name()
                   << "' is already installed in this game folder: uninstall it first.\n";
      return kExitNotApplicable;
    }

    window_.SetHoldResults(request_.kind == CommandKind::kPlan);
    // What RecoverFirst put back of a run an earlier one left unfinished is told apart in the log, and a
    // failure of the command is measured from the folder as it then stands.
    const std::size_t putBack = recorder_.Changes().size();
    recorder_.StartMeasuring();
    // The click of the window's button, by the windows' own command table.
    const layout::ControlName button =
        request_.kind == CommandKind::kUninstall ? layout::kUninstallButton : layout::kInstallButton;
    const layout::Command* click =
        layout::FindCommand(button.form, std::string(button.text), layout::Event::kClick);
    const bool changing = request_.kind != CommandKind::kPlan;
    // Ctrl+C cancels an install or an uninstall as closing the window would; the plan changes nothing.
    std::optional<InterruptCatcher> interrupts;
    if (changing) interrupts.emplace();
    progress_.SetShown(changing && machine_.errIsTerminal && !request_.quiet);
    progress_.Begin();
    const HandlerOutcome outcome = RunHandler([&] { click->action(session_); });
    progress_.Erase();
    interrupts.reset();
    if (outcome.kind == HandlerOutcome::Kind::kFailed) {
      Fail(outcome.error);
      session_.report.verdict = Verdict::kFailed;
    }
    // What is left and how its paths are spelled, asked about thousands of paths of a few folders.
    const RememberedFolders remembered(recorder_);
    const std::vector<FileChange> left = recorder_.Left();
    const bool dryRun = request_.kind == CommandKind::kPlan;
    const int code = ExitCodeOf(session_.report.verdict, !dryRun && !left.empty());
    const Speller spell = [this](const std::string& path) { return machine_.fs.DisplayPath(path); };
    const std::vector<FileChange>& all = recorder_.Changes();
    std::vector<std::string> changes;
    for (const std::string& line :
         DescribeChanges({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(putBack)}, gameFolder_,
                         machine_.separator, JournalFiles::kSummed, {}, spell)) {
      changes.push_back("Put back first, left unfinished by an earlier run: " + line);
    }
    for (std::string& line : DescribeChanges({all.begin() + static_cast<std::ptrdiff_t>(putBack), all.end()},
                                             gameFolder_, machine_.separator, JournalFiles::kSummed,
                                             dryRun ? ReplacedItemFiles() : Writers{}, spell)) {
      changes.push_back(std::move(line));
    }
    if (dryRun) {
      if (code == kExitDone) PrintPlan(changes);
    } else {
      for (const std::string& line : changes) log_.Add(line);
    }
    if (code == kExitFailedChanged) {
      machine_.err << "Left changed in the game folder:\n";
      for (const std::string& line :
           DescribeChanges(left, gameFolder_, machine_.separator, JournalFiles::kListed, {}, spell)) {
        machine_.err << "  " << line << "\n";
      }
    }
    return code;
  }

  // Puts back or finishes what a run cut short in the game folder, before the command looks at it: for
  // real, under the lock, or in a plan only as the plan's starting point, its changes not told as the
  // plan's. The exit code when that ends the command (another installer keeps the folder busy).
  std::optional<int> RecoverFirst() {
    const bool dryRun = request_.kind == CommandKind::kPlan;
    const std::vector<PendingRecovery> pending = PendingRecoveries(recorder_, gameFolder_);
    const HandlerOutcome outcome = RunHandler([this] { bnx::RecoverFirst(session_, gameFolder_); });
    if (dryRun) recorder_.ForgetChanges();
    if (outcome.kind == HandlerOutcome::Kind::kFailed) Fail(outcome.error);
    if (outcome.kind != HandlerOutcome::Kind::kReturned) {
      if (outcome.kind == HandlerOutcome::Kind::kFailed) session_.report.verdict = Verdict::kFailed;
      return ExitCodeOf(session_.report.verdict, false);
    }
    for (const PendingRecovery& entry : pending) {
      const std::string notice = RecoveryNotice(entry, !dryRun);
      log_.Add("Recovery: " + notice);
      if (dryRun) {
        notices_.push_back(notice);
      } else {
        Out() << notice << "\n";
      }
    }
    // The installed check again, on the folder as recovery left it.
    if (!pending.empty()) IsInstalled(session_);
    return std::nullopt;
  }

  // As the window chooses: --game as given, else the remembered folder when it is a game folder, else
  // the first-run detection. Nothing is remembered: the settings are only read.
  bool ChooseGameFolder() {
    if (request_.gameFolder) {
      if (!GivenFolderExists()) return false;
      window_.SetPath(*request_.gameFolder);
      return CheckPath(session_, window_.Path(), true);
    }
    if (!CheckPath(session_, window_.Path(), false)) DetectGameFolder(session_);
    if (CheckPath(session_, window_.Path(), false)) return true;
    machine_.err << "No game folder was found: give one with --game DIR.\n";
    return false;
  }

  // A --game folder that is not there at all is named as such, not as a folder that is not the game's
  // (a typing slip, or a drive not mounted).
  bool GivenFolderExists() {
    const std::string& folder = *request_.gameFolder;
    // On Linux a "\" can be part of a name, but the installer, like Windows and the game under Wine,
    // takes it for a separator: such a folder is named as the cause rather than missed.
    std::error_code error;
    if (machine_.separator == '/' && folder.find('\\') != std::string::npos &&
        std::filesystem::exists(std::filesystem::path(folder), error)) {
      machine_.err
          << "The game folder " << folder
          << " has a backslash (\\) in its path, which the installer reads as a separator of folders, "
             "as Windows does: rename the folder without it, then try again.\n";
      return false;
    }
    if (machine_.fs.IsFolder(folder)) return true;
    machine_.err << "The game folder " << Shown(*request_.gameFolder)
                 << (machine_.fs.Exists(*request_.gameFolder) ? " is a file, not a folder.\n"
                                                              : " does not exist.\n");
    return false;
  }

  using Writers = std::map<std::string, std::string>;
  // For each file the plan replaces, the installed item whose file it is, as the journal knows it.
  Writers ReplacedItemFiles() {
    Writers writers;
    Journal journal(machine_.fs, gameFolder_);
    const std::vector<JournalEntry> entries = journal.ReadAll();
    const std::string below = gameFolder_ + "\\";
    for (const FileChange& change : recorder_.Changes()) {
      if (change.kind != FileChange::Kind::kFileReplaced || !change.path.starts_with(below)) continue;
      if (auto item = ItemHoldingFile(journal, entries, std::string_view(change.path).substr(below.size())))
        writers.emplace(change.path, std::move(*item));
    }
    return writers;
  }

  // The game's files that the install reads and writes where Windows' virtualization keeps their copies:
  // the table, the ledger, their lock and every file the copy script writes, each once.
  void TellCopiesInUse(const std::string& gameFolder) {
    std::vector<std::string> files = {TablePath(gameFolder), LedgerPath(gameFolder), LockPath(gameFolder)};
    try {
      const TagCut script = CutTag(RebuildText(machine_.fs.ReadFile(session_.configPath)), "Install");
      if (script.status == TagCut::Status::kFound) {
        for (std::string& path :
             InstallPaths(machine_.fs, script.value, session_.filesPath, gameFolder, window_.Name()).writes)
          files.push_back(std::move(path));
      }
    } catch (const RuntimeError&) {
      // A package that cannot be read says so in its own findings; the game's files are named still.
    }
    std::set<std::string> told;
    for (const std::string& file : files) {
      const std::optional<std::string> copy = recorder_.CopyInUse(file);
      if (!copy || !told.insert(FoldedPath(*copy)).second) continue;
      Out() << Shown(file) << ": the VirtualStore copy is in use: " << Shown(*copy) << "\n";
      log_.Add("VirtualStore copy: " + *copy);
    }
  }

  // A failure the window would report in a box of the platform's own.
  void Fail(const std::string& error) {
    machine_.err << ConsoleLines(error);
    failures_.push_back({error, kMsgCritical, kErrorTitle});
  }

  // The messages the window would have shown, for the window that ran this command: the boxes, then
  // the failure that ended the command, if one did.
  void WriteResult() {
    std::vector<ShownMessage> messages = window_.Shown();
    messages.insert(messages.end(), failures_.begin(), failures_.end());
    if (!machine_.writeResult(*request_.resultFile, RecordMessages(messages))) {
      machine_.err << "The result file " << *request_.resultFile << " cannot be written.\n";
    }
  }

  void PrintPlan(const std::vector<std::string>& changes) {
    std::ostream& out = Out();
    out << "Game folder: " << ShownPath(gameFolder_, {}, machine_.separator) << "\n";
    out << "Item: " << window_.Name() << "\n";
    out << "Id: " << session_.report.id << "\n";
    for (const std::string& notice : notices_) out << notice << "\n";
    TellCopiesInUse(gameFolder_);
    for (const std::string& line : changes) out << line << "\n";
    for (const std::string& said : window_.Said()) out << "Then: " << ReplaceAll(said, kCrLf, " ") << "\n";
    out << "Nothing has been changed (plan only).\n";
  }

  const CommandRequest& request_;
  Machine& machine_;
  ReadOnlySettings settings_;
  ChangeRecorder recorder_;
  ConsoleWindow window_;
  ProgressLine progress_;
  Session session_;
  RunLog log_;
  std::string programFolder_;  // the folder that holds the package folder Files
  std::string gameFolder_;
  std::vector<ShownMessage> failures_;
  std::vector<std::string> notices_;  // what a plan's recovery would do first
};

}  // namespace

int RunCommandLine(const CommandRequest& request, Machine& machine) {
  if (request.kind == CommandKind::kHelp) {
    machine.out << HelpText(machine.separator == '\\', machine.programName);
    return kExitDone;
  }
  if (request.kind == CommandKind::kVersion) {
    machine.out << "BNX Items Installer " << ProgramVersion() << "\n";
    return kExitDone;
  }
  if (request.kind == CommandKind::kWindow) {
    machine.err << "Install: the window cannot be opened from here.\n";
    return kExitUsage;
  }
  return Run(request, machine).Execute();
}

int RefuseArguments(const ParsedArguments& parsed, bool slashForms, std::ostream& err,
                    const std::string& programName) {
  err << programName << ": " << parsed.error << "\n" << UsageText(slashForms, programName);
  return kExitUsage;
}

}  // namespace bnx::cli
