// The installed check, which runs on every keystroke in the folder box, against grep counting the
// item's name line in the same ledger.
#include <memory>
#include <stdexcept>

#include "bench_case.hpp"
#include "bench_session.hpp"
#include "core/game_files/ledger.hpp"
#include "core/window/window_events.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct LedgerInput {
  fs::path ledger;
  fs::path countFile;
  std::unique_ptr<BenchSession> bench;
};

// A ledger without the item, so that both sides read it to its end, as a check of an item that is not
// installed yet does.
std::shared_ptr<LedgerInput> MakeInput(const Scale& scale) {
  auto input = std::make_shared<LedgerInput>();
  const fs::path game = FreshFolder("ledger-" + scale.label);
  MakeGameFolder(game);
  input->ledger = LedgerFile(game);
  WriteBytes(input->ledger, LedgerText(Scaled(kLedgerRecords, scale)));
  input->countFile = game / "count.txt";
  input->bench = std::make_unique<BenchSession>(game);
  input->bench->window.SetName(std::string(kItemName));
  if (IsInstalled(input->bench->session)) throw std::runtime_error("the bench item is in the bench ledger");
  return input;
}

void RunGrep(const LedgerInput& input) {
  // grep's lines end at LF, so the name line it sees still holds its CR.
  const auto result = RunTool({"grep", "-cxF", std::string(kItemName) + "\r", input.ledger.string()},
                              input.countFile.string());
  if (result != 1 || ReadBytes(input.countFile) != "0\n") throw std::runtime_error("grep found the item");
}

}  // namespace

void RegisterLedgerCases() {
  for (const Scale& scale : Scales()) {
    auto input = Lazy<LedgerInput>([scale] { return MakeInput(scale); });
    auto noReset = [input] { (void)input(); };
    const int iterations = scale.factor > 1 ? 5 : 20;
    RegisterTimed(
        "installed_check/ours/" + scale.label, noReset,
        [input] { benchmark::DoNotOptimize(IsInstalled(input().bench->session)); }, 15, iterations);
    RegisterTimed(
        "installed_check/grep/" + scale.label, noReset, [input] { RunGrep(input()); }, 15, iterations);
  }
}

}  // namespace bnx::bench
