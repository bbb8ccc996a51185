// Start-up to the first painted window under Qt's offscreen platform: the installer's program entry on
// the sample package, with a remembered game folder whose ledger the installed check reads, against a
// minimal Qt program that shows one empty window, and against the installer's window shown alone with its
// design-time texts (what the start-up adds to drawing the window). Registered when the Qt front-end was
// built.
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "bench_case.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct StartupInput {
  fs::path program;              // the folder the package Files lies in
  std::vector<std::string> env;  // a home, settings and Wine prefix of its own, offscreen
};

std::shared_ptr<StartupInput> MakeInput() {
  auto input = std::make_shared<StartupInput>();
  const fs::path root = FreshFolder("startup");
  input->program = root / "program";
  MakeItemPackage(input->program / "Files");
  // The first run finds the game in the Wine prefix's default folder and remembers it; the timed runs
  // start from the remembered folder, as every later start does.
  const fs::path game = root / "wine" / "drive_c" / "Program Files" / "Brawlnix" / "BNX_v1.9";
  MakeGameFolder(game);
  WriteBytes(TableFile(game), TableText(kTableLines));
  WriteBytes(LedgerFile(game), LedgerText(kLedgerRecords));
  fs::create_directories(root / "home");
  fs::create_directories(root / "runtime");
  fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  input->env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + (root / "home").string(),
                "XDG_CONFIG_HOME=" + (root / "config").string(),
                "XDG_RUNTIME_DIR=" + (root / "runtime").string(), "WINEPREFIX=" + (root / "wine").string()};
  if (RunTool({OwnFolder() + "/bnx_startup_probe", input->program.string()}, {}, input->env) != 0) {
    throw std::runtime_error("the installer did not start on the sample package");
  }
  return input;
}

}  // namespace

void RegisterStartupCases() {
  for (const char* program : {"bnx_startup_probe", "bnx_empty_window", "bnx_window_alone"}) {
    if (!fs::exists(OwnFolder() + "/" + program)) return;
  }
  auto input = Lazy<StartupInput>(MakeInput);
  auto noReset = [input] { (void)input(); };
  // Each program runs with the case's environment; the installer's entry also gets the program folder.
  struct Program {
    const char* who;
    const char* file;
    bool onPackage;
    const char* failure;
  };
  for (const Program& program :
       {Program{"ours", "bnx_startup_probe", true, "the installer's start-up failed"},
        Program{"empty_qt_window", "bnx_empty_window", false, "the empty Qt window failed"},
        Program{"window_alone", "bnx_window_alone", false, "the installer's window alone failed"}}) {
    RegisterTimed(
        std::string("startup/") + program.who + "/x1", noReset,
        [input, program] {
          std::vector<std::string> command{OwnFolder() + "/" + program.file};
          if (program.onPackage) command.push_back(input().program.string());
          if (RunTool(command, {}, input().env) != 0) throw std::runtime_error(program.failure);
        },
        25);
  }
}

}  // namespace bnx::bench
