// The peak memory of the whole Install on the big table, read from a process that runs it once,
// against the same process doing nothing (the process's baseline).
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_case.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct MemoryInput {
  fs::path game, files;
  fs::path report;  // where the driver prints its peak
  std::string table, ledger;
  long idleKb = 0;
};

std::shared_ptr<MemoryInput> MakeInput(const Scale& scale) {
  auto input = std::make_shared<MemoryInput>();
  const fs::path root = FreshFolder("memory-" + scale.label);
  input->game = root / "game";
  input->files = root / "Files";
  MakeGameFolder(input->game);
  MakeItemPackage(input->files);
  input->table = TableText(Scaled(kTableLines, scale));
  input->ledger = LedgerText(Scaled(kLedgerRecords, scale));
  input->report = root / "peak.txt";
  if (RunTool({OwnFolder() + "/bnx_install_once", "--idle"}, input->report.string()) != 0) {
    throw std::runtime_error("bnx_install_once --idle failed");
  }
  input->idleKb = std::stol(ReadBytes(input->report));
  return input;
}

}  // namespace

void RegisterMemoryCases() {
  for (const Scale& scale : Scales()) {
    auto input = Lazy<MemoryInput>([scale] { return MakeInput(scale); });
    Register(
        "install_memory/ours/" + scale.label,
        [=](benchmark::State& state) {
          long peakKb = 0;
          TimeEach(
              state,
              // As the whole-command cases: a first install of the item every time.
              [&] { PutGame(input().game, input().table, input().ledger); },
              [&] {
                const int run = RunTool({OwnFolder() + "/bnx_install_once", input().game.string(),
                                         input().files.string(), std::string(kItemName)},
                                        input().report.string());
                if (run != 0) throw std::runtime_error("bnx_install_once failed");
                peakKb = std::stol(ReadBytes(input().report));
              });
          state.counters["peak_kb"] = static_cast<double>(peakKb);
          state.counters["idle_kb"] = static_cast<double>(input().idleKb);
          state.counters["table_kb"] = static_cast<double>(input().table.size()) / 1024.0;
          state.counters["ledger_kb"] = static_cast<double>(input().ledger.size()) / 1024.0;
        },
        7);
  }
}

}  // namespace bnx::bench
