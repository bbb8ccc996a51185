// The Install and Uninstall commands' work on the game's table, against sed and grep on the same file.
#include <memory>
#include <stdexcept>

#include "bench_case.hpp"
#include "bench_session.hpp"
#include "core/game_files/object_table.hpp"
#include "core/package/item_type.hpp"
#include "core/text/text_lines.hpp"
#include "inputs.hpp"
#include "reference_table.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

// A table and the entry an install of the bench fighter puts into it, with its lines as recorded.
struct TableInput {
  fs::path game;
  fs::path table;
  std::string before;     // the table before the install
  std::string installed;  // the table as the install leaves it, without the rewrite's extra line
  std::string entry;
  std::vector<std::string> recorded;
  fs::path entryFile;    // the entry for sed, every line ended
  fs::path patternFile;  // the recorded lines for grep, every line ended
  std::unique_ptr<BenchSession> bench;
};

std::shared_ptr<TableInput> MakeInput(const Scale& scale) {
  auto input = std::make_shared<TableInput>();
  input->game = FreshFolder("table-" + scale.label);
  MakeGameFolder(input->game);
  input->table = TableFile(input->game);
  input->before = TableText(Scaled(kTableLines, scale));
  // The expected tables come from the reference model of the rules, not from the code timed.
  const auto lines = reference::SplitLines(input->before);
  const auto id = reference::GetFreeId(reference::GetUsedIds(lines, kFighter), kFighter);
  if (!id) throw std::runtime_error("the bench table has no free id");
  input->entry = MakeEntry(kEntryTemplate, *id);
  input->installed = reference::JoinWithCrLf(*reference::InsertEntry(lines, kFighter, input->entry));
  input->recorded = SplitAt(input->entry, kCrLf);
  input->entryFile = input->game / "entry.txt";
  WriteBytes(input->entryFile, input->entry + "\r\n");
  input->patternFile = input->game / "lines.txt";
  WriteBytes(input->patternFile, input->entry + "\r\n");
  input->bench = std::make_unique<BenchSession>(input->game);
  return input;
}

// What the Install command does to the table, by the same calls: the head line's check, a free id found
// in the file's bytes, the entry, the insert, the write.
void InstallTableWork(Session& session) {
  const std::string path = TablePath(session.window.Path());
  const auto table = session.fs.ViewFile(path);
  const LineRange lines(table->Bytes());
  Expect(HasHeadLine(lines, kFighter), "the bench table has no object head line");
  const auto id = FindFreeId(lines, kFighter);
  Expect(id.has_value(), "the bench table has no free id");
  const std::string entry = MakeEntry(kEntryTemplate, *id);
  session.fs.PrepareWrite(path, TableWithEntry(table->Bytes(), kFighter, entry)->Pieces())->Commit();
}

// What the Uninstall command does to the table: remove the record's lines, write.
void UninstallTableWork(Session& session, const std::vector<std::string>& recorded) {
  const std::string path = TablePath(session.window.Path());
  const auto table = session.fs.ViewFile(path);
  session.fs.PrepareWrite(path, TableWithoutLines(table->Bytes(), recorded).Pieces())->Commit();
}

void RunSed(const TableInput& input) {
  // The entry goes after the line that follows the object head line, the table's first.
  const auto result = RunTool({"sed", "-i", "2r " + input.entryFile.string(), input.table.string()});
  Expect(result == 0, "sed failed");
}

void RunGrepAndMove(const TableInput& input) {
  const std::string kept = input.table.string() + ".kept";
  const auto grep = RunTool({"grep", "-vxF", "-f", input.patternFile.string(), input.table.string()}, kept);
  Expect(grep == 0, "grep failed");
  Expect(RunTool({"mv", kept, input.table.string()}) == 0, "mv failed");
}

// Both sides must have done the same work: our rewrite differs only by its one extra line at the end.
void CheckSameResult(TableInput& input) {
  WriteBytes(input.table, input.before);
  InstallTableWork(input.bench->session);
  const std::string ours = ReadBytes(input.table);
  WriteBytes(input.table, input.before);
  RunSed(input);
  Expect(ours == ReadBytes(input.table) + "\r\n" && ours == input.installed + "\r\n",
         "our insert and sed's differ");

  WriteBytes(input.table, input.installed);
  UninstallTableWork(input.bench->session, input.recorded);
  const std::string oursRemoved = ReadBytes(input.table);
  WriteBytes(input.table, input.installed);
  RunGrepAndMove(input);
  Expect(oursRemoved == ReadBytes(input.table) + "\r\n" && oursRemoved == input.before + "\r\n",
         "our removal and grep's differ");
}

}  // namespace

void RegisterTableCases() {
  for (const Scale& scale : Scales()) {
    // The input is checked before any case may time it.
    auto input = Lazy<TableInput>([scale] {
      auto made = MakeInput(scale);
      CheckSameResult(*made);
      return made;
    });
    const int repetitions = scale.factor > 1 ? 7 : 25;
    auto resetBefore = [input] {
      WriteBytes(input().table, input().before);
      SettleDisk();
    };
    auto resetInstalled = [input] {
      WriteBytes(input().table, input().installed);
      SettleDisk();
    };
    RegisterTimed(
        "table_insert/ours/" + scale.label, resetBefore,
        [input] { InstallTableWork(input().bench->session); }, repetitions);
    RegisterTimed(
        "table_insert/sed/" + scale.label, resetBefore, [input] { RunSed(input()); }, repetitions);
    RegisterTimed(
        "table_remove/ours/" + scale.label, resetInstalled,
        [input] { UninstallTableWork(input().bench->session, input().recorded); }, repetitions);
    RegisterTimed(
        "table_remove/grep+mv/" + scale.label, resetInstalled, [input] { RunGrepAndMove(input()); },
        repetitions);
  }
}

}  // namespace bnx::bench
