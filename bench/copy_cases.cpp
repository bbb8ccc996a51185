// The copy script of a big package (sprite sheets in folder lines, pictures in file lines) against one
// cp of the same files into a fresh folder.
#include <memory>

#include "bench_case.hpp"
#include "bench_session.hpp"
#include "core/action.hpp"
#include "core/copy_script.hpp"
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

void CheckCopied(const CopyInput& input, const fs::path& folder) {
  const auto [files, bytes] = Count(folder);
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
              [&] { Execute(bench->session, input().package.script, bench->window.path, kActionInstall); });
          Expect(bench && bench->window.lastTitle.empty(), "the copy script reported an error");
          CheckCopied(input(), input().target);
        },
        repetitions);
    Register(
        "install_copy/cp/" + scale.label,
        [=](benchmark::State& state) {
          fs::path destination;
          TimeEach(
              state, [&] { destination = FreshTarget(input(), "copy-cp") / "game"; },
              [&] {
                Expect(RunTool({"cp", "-R", input().files.string(), destination.string()}) == 0, "cp failed");
              });
          CheckCopied(input(), destination);
        },
        repetitions);
  }
}

}  // namespace bnx::bench
