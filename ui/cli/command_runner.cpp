#include "ui/cli/command_runner.hpp"

#include <algorithm>
#include <charconv>

#include "core/commands/change_recorder.hpp"
#include "core/commands/item_listing.hpp"
#include "core/commands/item_verify.hpp"
#include "core/commands/package_check.hpp"
#include "core/game_files/game_folder.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/journal/journal.hpp"
#include "core/run/command_outcome.hpp"
#include "core/run/handler_outcome.hpp"
#include "core/run/session.hpp"
#include "core/text/text_lines.hpp"
#include "core/window/startup.hpp"
#include "core/window/version.hpp"
#include "core/window/window_events.hpp"
#include "ui/cli/change_text.hpp"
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
        session_{window_, recorder_, settings_, machine.defaultGameRoots, {}, {}},
        log_(request.logFile.value_or("")),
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
    const int code = request_.kind == CommandKind::kCheck ? Check()
                     : request_.kind == CommandKind::kList || request_.kind == CommandKind::kVerify
                         ? Inspect()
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

  // --check: the package's findings; with --game, what an install into that folder would meet.
  int Check() {
    SetPackagePaths(session_, programFolder_);
    if (request_.gameFolder) {
      if (!CheckPath(session_, *request_.gameFolder, true)) return kExitNotApplicable;
      log_.Add("Game folder: " + *request_.gameFolder);
      TellCopiesInUse(*request_.gameFolder);
    }
    window_.SetDecodePictures(true);
    const std::vector<Finding> findings = CheckPackage(session_, request_.gameFolder);
    for (const Finding& finding : findings) {
      Out() << Shown(finding.file);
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
  int Inspect() {
    if (!ChooseGameFolder()) return kExitNotApplicable;
    gameFolder_ = window_.Path();
    log_.Add("Game folder: " + gameFolder_);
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
    const HandlerOutcome startup = RunHandler([this] { RunStartup(session_, programFolder_); });
    if (startup.kind == HandlerOutcome::Kind::kFailed) Fail(startup.error);
    // Everything the start-up sequence refuses is the package's fault.
    if (startup.kind != HandlerOutcome::Kind::kReturned) return kExitPackageFault;

    if (!ChooseGameFolder()) return kExitNotApplicable;
    gameFolder_ = window_.Path();
    if (machine_.confineWritesTo) machine_.confineWritesTo(gameFolder_);
    log_.Add("Game folder: " + gameFolder_);
    if (request_.kind != CommandKind::kUninstall && window_.UninstallEnabled()) {
      // The window would offer only Uninstall.
      machine_.err << "The item '" << window_.Name()
                   << "' is already installed in this game folder: uninstall it first.\n";
      return kExitNotApplicable;
    }

    window_.SetHoldResults(request_.kind == CommandKind::kPlan);
    // The click of the window's button, by the windows' own command table.
    const layout::ControlName button =
        request_.kind == CommandKind::kUninstall ? layout::kUninstallButton : layout::kInstallButton;
    const layout::Command* click =
        layout::FindCommand(button.form, std::string(button.text), layout::Event::kClick);
    const HandlerOutcome outcome = RunHandler([&] { click->action(session_); });
    if (outcome.kind == HandlerOutcome::Kind::kFailed) {
      Fail(outcome.error);
      session_.report.verdict = Verdict::kFailed;
    }
    const std::vector<FileChange> left = recorder_.Left();
    const bool dryRun = request_.kind == CommandKind::kPlan;
    const int code = ExitCodeOf(session_.report.verdict, !dryRun && !left.empty());
    const std::vector<std::string> changes =
        DescribeChanges(recorder_.Changes(), gameFolder_, machine_.separator, JournalFiles::kSummed,
                        dryRun ? ReplacedItemFiles() : Writers{});
    if (dryRun) {
      if (code == kExitDone) PrintPlan(changes);
    } else {
      for (const std::string& line : changes) log_.Add(line);
    }
    if (code == kExitFailedChanged) {
      machine_.err << "Left changed in the game folder:\n";
      for (const std::string& line :
           DescribeChanges(left, gameFolder_, machine_.separator, JournalFiles::kListed)) {
        machine_.err << "  " << line << "\n";
      }
    }
    return code;
  }

  // As the window chooses: --game as given, else the remembered folder when it is a game folder, else
  // the first-run detection. Nothing is remembered: the settings are only read.
  bool ChooseGameFolder() {
    if (request_.gameFolder) {
      window_.SetPath(*request_.gameFolder);
      return CheckPath(session_, window_.Path(), true);
    }
    if (!CheckPath(session_, window_.Path(), false)) DetectGameFolder(session_);
    if (CheckPath(session_, window_.Path(), false)) return true;
    machine_.err << "No game folder was found: give one with --game DIR.\n";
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

  // The game's files that are read and written where Windows' virtualization keeps their copies.
  void TellCopiesInUse(const std::string& gameFolder) {
    for (const std::string& file : {TablePath(gameFolder), LedgerPath(gameFolder)}) {
      if (const std::optional<std::string> copy = recorder_.CopyInUse(file)) {
        Out() << Shown(file) << ": the VirtualStore copy is in use: " << Shown(*copy) << "\n";
        log_.Add("VirtualStore copy: " + *copy);
      }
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
  Session session_;
  RunLog log_;
  std::string programFolder_;  // the folder that holds the package folder Files
  std::string gameFolder_;
  std::vector<ShownMessage> failures_;
};

}  // namespace

int RunCommandLine(const CommandRequest& request, Machine& machine) {
  if (request.kind == CommandKind::kHelp) {
    machine.out << HelpText(machine.separator == '\\');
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

int RefuseArguments(const ParsedArguments& parsed, bool slashForms, std::ostream& err) {
  err << "Install: " << parsed.error << "\n" << UsageText(slashForms);
  return kExitUsage;
}

}  // namespace bnx::cli
