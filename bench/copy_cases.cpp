// The copy script of a big package (sprite sheets in folder lines, pictures in file lines), as the install
// carries it out with its journal and a digest of every copy, all made durable before the commit,
// against one cp of the same files into a fresh folder and a flush of its file system (sync -f); and the
// uninstall of those files, each checked against its digest, made durable before its commit, against one
// rm -r and the same flush.
#include <memory>
#include <variant>

#include "bench_case.hpp"
#include "bench_session.hpp"
#include "core/journal/copy_plan.hpp"
#include "core/journal/install_journal.hpp"
#include "core/journal/journal_uninstall.hpp"
#include "core/package/copy_script.hpp"
#include "core/run/action.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct CopyInput {
  fs::path files;
  CopyPackage package;
  fs::path target;  // the folder of the latest run
};

// The ordinary files below `folder` and their bytes.
std::pair<std::size_t, std::size_t> Count(const fs::path& folder) {
  std::size_t files = 0, bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    bytes += entry.file_size();
  }
  return {files, bytes};
}

// A fresh folder for each run, on a settled disk. The folders of earlier runs stay until the work folder
// goes at the end: on ext4 without a journal, files deleted in the last minute slow down every file
// created after them, which would charge one side for the other side's clean-up.
fs::path FreshTarget(CopyInput& input, const std::string& stem) {
  input.target = FreshFolder(stem);
  SettleDisk();
  return input.target;
}

// The package of the scale's size, made once for both sides.
std::shared_ptr<CopyInput> MakeInput(const Scale& scale) {
  auto input = std::make_shared<CopyInput>();
  input->files = FreshFolder("copy-package-" + scale.label);
  input->package =
      MakeCopyPackage(input->files, Scaled(kCopyFolderLines, scale), Scaled(kCopyFileLines, scale));
  return input;
}

constexpr const char* kCopyItem = "Bench Copy";
constexpr const char* kCopyEntry = "id: 1  type: 0  file: data\\bench.dat";

// The install's copy: the steps planned, recorded with their backups, carried out with their digests and
// counted for the progress (which looks at each source's size first and copies a folder in slices), and
// the entry written as the install leaves it.
void JournaledCopy(BenchSession& bench, const std::string& script) {
  const std::string game = bench.window.Path();
  auto planned = PlanScript(bench.session, script, game);
  const auto* steps = std::get_if<std::vector<ScriptStep>>(&planned);
  Expect(steps != nullptr, "a listing of the package failed");
  InstallJournal journal(bench.session, game, kCopyItem, 0);
  CopyProgress progress(bench.session.fs, bench.session.window, *steps);
  journal.Begin(*steps, {kCopyEntry, Digest{}, Digest{}, Digest{}});
  journal.CarryOut(*steps, &progress);
  journal.Installed();
}

// The uninstall's part in the files: each checked against its digest, moved aside, then deleted, with
// the folders the install made.
void JournaledRemoval(BenchSession& bench) {
  Journal journal(bench.session.fs, bench.window.Path());
  auto removal = JournalUninstall::For(journal, kCopyItem, RecordedLines(kCopyEntry));
  Expect(removal.has_value(), "the install left no journal entry");
  removal->Stage();
  removal->Finish();
  Expect(removal->Kept().empty(), "the uninstall kept files");
}

void CheckCopied(const CopyInput& input, const fs::path& folder) {
  auto [files, bytes] = Count(folder);
  // The journal's entry of the item, beside the copies.
  if (fs::exists(folder / "data" / "InstalledItems.journal")) {
    const auto [journalFiles, journalBytes] = Count(folder / "data" / "InstalledItems.journal");
    files -= journalFiles;
    bytes -= journalBytes;
  }
  Expect(files == input.package.files && bytes == input.package.bytes, "not every file was copied");
}

}  // namespace

void RegisterCopyCases() {
  for (const Scale& scale : Scales()) {
    auto input = Lazy<CopyInput>([scale] { return MakeInput(scale); });
    const int repetitions = scale.factor > 1 ? 5 : (scale.factor < 1 ? 25 : 11);
    Register(
        "install_copy/ours/" + scale.label,
        [=](benchmark::State& state) {
          std::unique_ptr<BenchSession> bench;
          TimeEach(
              state,
              [&] {
                const fs::path game = FreshTarget(input(), "copy-game");
                MakeGameFolder(game);
                bench = std::make_unique<BenchSession>(game, input().files);
              },
              [&] { JournaledCopy(*bench, input().package.script); });
          Expect(bench && bench->window.lastTitle.empty(), "the copy script reported an error");
          CheckCopied(input(), input().target);
        },
        repetitions);
    Register(
        "install_copy/cp_sync/" + scale.label,
        [=](benchmark::State& state) {
          fs::path destination;
          TimeEach(
              state, [&] { destination = FreshTarget(input(), "copy-cp") / "game"; },
              [&] {
                Expect(RunTool({"cp", "-R", input().files.string(), destination.string()}) == 0, "cp failed");
                Expect(RunTool({"sync", "-f", destination.string()}) == 0, "sync failed");
              });
          CheckCopied(input(), destination);
        },
        repetitions);
    Register(
        "uninstall_files/ours/" + scale.label,
        [=](benchmark::State& state) {
          std::unique_ptr<BenchSession> bench;
          TimeEach(
              state,
              [&] {
                const fs::path game = FreshTarget(input(), "uninstall-game");
                MakeGameFolder(game);
                bench = std::make_unique<BenchSession>(game, input().files);
                JournaledCopy(*bench, input().package.script);
                SettleDisk();
              },
              [&] { JournaledRemoval(*bench); });
          Expect(Count(input().target).first == 0, "files were left behind");
        },
        repetitions);
    Register(
        "uninstall_files/rm_sync/" + scale.label,
        [=](benchmark::State& state) {
          fs::path copied;
          TimeEach(
              state,
              [&] {
                copied = FreshTarget(input(), "uninstall-rm") / "game";
                Expect(RunTool({"cp", "-R", input().files.string(), copied.string()}) == 0, "cp failed");
                SettleDisk();
              },
              [&] {
                Expect(RunTool({"rm", "-r", copied.string()}) == 0, "rm failed");
                Expect(RunTool({"sync", "-f", copied.parent_path().string()}) == 0, "sync failed");
              });
        },
        repetitions);
  }
}

}  // namespace bnx::bench
