// --list and --verify --all, run by the command line in this process on a game folder of many items,
// against the stream tools that read the same bytes: grep counting the ledger's records, and xxhsum
// taking the same digest (XXH3, 128 bits) of every file the journaled items installed. The two sides are
// not timed alike: ours runs in this process and pays no process start, the tools run as processes
// and do (process_start/true says how much). Both write their output to a file, truncated first, as a
// script's redirection does; --list writes five lines a record (3.5 MB at scale 1) where grep writes one
// number, so list_items/output_alone times the writing of the same listing alone, the part of ours that
// no work of its own can take away.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "bench_case.hpp"
#include "bench_session.hpp"
#include "core/commands/commands.hpp"
#include "core/digest.hpp"
#include "core/window/command_line.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"
#include "ui/cli/command_runner.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

// At scale 1: a ledger of 10,000 records, 100 of them items installed by this installer, each of 30
// files of 16 KB; a table of 10,000 lines with the 100 entries.
constexpr std::size_t kRecords = 10'000;
constexpr std::size_t kJournaledItems = 100;
constexpr std::size_t kItemFiles = 30;
constexpr std::size_t kItemFileBytes = 16'000;

struct ListingInput {
  fs::path game;
  fs::path output;
  fs::path fileList;  // the installed files, one a line, for xargs
  std::size_t records = 0;
  std::string listing;                      // what --list printed
  std::vector<std::string> installedFiles;  // every file the journaled items wrote
};

void CheckRuns(ListingInput& input);
void RunXxhsum(const ListingInput& input);

std::string Named(std::size_t n) { return "Sheet Fighter " + std::to_string(n); }

// The items are installed by the install command itself, so that their journal entries are the
// installer's own, into a ledger of no other record; the older installers' records then go before them.
std::shared_ptr<ListingInput> MakeInput(const Scale& scale) {
  auto input = std::make_shared<ListingInput>();
  const fs::path root = FreshFolder("listing-" + scale.label);
  input->game = root / "game";
  input->output = root / "output.txt";
  MakeGameFolder(input->game);
  const std::size_t items = Scaled(kJournaledItems, scale);
  input->records = Scaled(kRecords, scale);
  const std::string emptyLedger = LedgerText(0);
  PutGame(input->game, TableText(input->records), emptyLedger);
  for (std::size_t n = 0; n < items; ++n) {
    const fs::path files = root / ("package-" + std::to_string(n)) / "Files";
    const std::string folder = "sheet_fighter_" + std::to_string(n);
    MakeFolderItemPackage(files, Named(n), folder, kItemFiles, kItemFileBytes);
    BenchSession bench(input->game, files);
    bench.window.SetName(Named(n));
    try {
      InstallCommand(bench.session);
    } catch (const ProgramEnded&) {
    }
    Expect(bench.window.lastTitle == "Install", "the install of " + Named(n) + " failed");
    for (std::size_t f = 0; f < kItemFiles; ++f) {
      input->installedFiles.push_back(
          (input->game / "sprite" / folder / ("sheet_" + std::to_string(f) + ".bmp")).string());
    }
  }
  // The older installers' records first, then the items', as the ledger would hold them after years.
  const std::string installed = ReadBytes(LedgerFile(input->game));
  const std::string older = LedgerText(input->records - items);
  WriteBytes(LedgerFile(input->game),
             older.substr(0, older.size() - 2) + installed.substr(emptyLedger.size() - 2));
  input->fileList = root / "files.txt";
  std::string list;
  for (const std::string& file : input->installedFiles) list.append(file).append("\n");
  WriteBytes(input->fileList, list);
  CheckRuns(*input);
  SettleDisk();
  return input;
}

// The command line in this process, its output going to a file as a script's redirection sends it; it
// must end with `code`.
void RunCli(const ListingInput& input, std::vector<std::string> arguments, int code) {
  arguments.push_back("--game");
  arguments.push_back(input.game.string());
  const ParsedArguments parsed = ParseArguments(arguments, false);
  Expect(parsed.request.has_value(), "the arguments were refused");
  NullSettings settings;
  PosixFileSystem files;
  std::ofstream out(input.output, std::ios::binary | std::ios::trunc);
  std::ostringstream err;
  cli::Machine machine{files, settings, {}, input.game.string(), {}, out, err, '/'};
  const int ended = cli::RunCommandLine(*parsed.request, machine);
  Expect(ended == code, arguments.front() + " ended with " + std::to_string(ended) + ": " + err.str());
}

void RunList(const ListingInput& input) { RunCli(input, {"--list"}, 0); }
void RunVerify(const ListingInput& input) { RunCli(input, {"--verify", "--all"}, 0); }

// One untimed run of each, which shows that they do the whole work.
void CheckRuns(ListingInput& input) {
  RunList(input);
  const std::string listed = ReadBytes(input.output);
  input.listing = listed;
  Expect(listed.find("\nItems listed: " + std::to_string(input.records) + " (" +
                     std::to_string(input.installedFiles.size() / kItemFiles) + " journaled") !=
             std::string::npos,
         "--list did not list every record");
  // xxhsum takes the digest the journal keeps: its line for the first file is that digest.
  RunXxhsum(input);
  const std::string sums = ReadBytes(input.output);
  Expect(static_cast<std::size_t>(std::count(sums.begin(), sums.end(), '\n')) == input.installedFiles.size(),
         "xxhsum did not read every file");
  Expect(sums.starts_with(DigestText(DigestOf(ReadBytes(input.installedFiles.front()))) + "  "),
         "xxhsum -H2 took another digest than the journal's");
  RunVerify(input);
  const std::string verified = ReadBytes(input.output);
  Expect(verified.find(
             "; findings: " +
             std::to_string(input.installedFiles.size() + 2 * input.installedFiles.size() / kItemFiles) +
             " whole, 0 changed, 0 missing.\n") != std::string::npos,
         "--verify did not find every file whole");
}

// The listing written as the command line writes it (a 64 KB block at a time, to a file opened as in
// RunCli), without reading anything.
void WriteListing(const ListingInput& input) {
  constexpr std::size_t kBlock = 1 << 16;
  std::ofstream out(input.output, std::ios::binary | std::ios::trunc);
  for (std::size_t at = 0; at < input.listing.size(); at += kBlock) {
    out.write(input.listing.data() + at,
              static_cast<std::streamsize>(std::min(kBlock, input.listing.size() - at)));
  }
  out.close();
  Expect(out.good(), "the listing was not written");
}

void RunGrep(const ListingInput& input) {
  const int result =
      RunTool({"grep", "-cF", "<-------------->", LedgerFile(input.game).string()}, input.output.string());
  Expect(result == 0 && ReadBytes(input.output) == std::to_string(input.records) + "\n",
         "grep did not count every record");
}

// Through xargs, as a shell user hands xxhsum more files than one command line holds.
void RunXxhsum(const ListingInput& input) {
  Expect(RunTool({"xargs", "-a", input.fileList.string(), "xxhsum", "-H2"}, input.output.string()) == 0,
         "xxhsum failed");
}

}  // namespace

void RegisterListingCases() {
  for (const Scale& scale : Scales()) {
    auto input = Lazy<ListingInput>([scale] { return MakeInput(scale); });
    auto noReset = [input] { (void)input(); };
    const int repetitions = scale.factor > 1 ? 7 : 15;
    RegisterTimed(
        "list_items/ours/" + scale.label, noReset, [input] { RunList(input()); }, repetitions);
    RegisterTimed(
        "list_items/grep/" + scale.label, noReset, [input] { RunGrep(input()); }, repetitions);
    RegisterTimed(
        "list_items/output_alone/" + scale.label, noReset, [input] { WriteListing(input()); }, repetitions);
    RegisterTimed(
        "verify_items/ours/" + scale.label, noReset, [input] { RunVerify(input()); }, repetitions);
    RegisterTimed(
        "verify_items/xxhsum/" + scale.label, noReset, [input] { RunXxhsum(input()); }, repetitions);
  }
}

}  // namespace bnx::bench
