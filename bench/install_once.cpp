// Runs the whole Install command once, as a process of its own, and prints the process's peak resident
// memory in kB (VmHWM: this process alone, unlike the rusage of a child started without a full fork):
//   bnx_install_once GAME_FOLDER FILES_FOLDER NAME   exits 0 when the install ended with its message
//   bnx_install_once --idle                          builds the same objects and does nothing
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_session.hpp"
#include "core/commands/commands.hpp"

namespace {

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--idle") {
    bnx::bench::BenchSession idle{std::filesystem::path()};
    std::printf("%ld\n", PeakResidentKb());
    return idle.window.Path().empty() ? 0 : 1;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s GAME_FOLDER FILES_FOLDER NAME | --idle\n", argv[0]);
    return 64;
  }
  bnx::bench::BenchSession bench{argv[1], argv[2]};
  bench.window.SetName(argv[3]);
  try {
    bnx::InstallCommand(bench.session);
  } catch (const bnx::ProgramEnded&) {
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::printf("%ld\n", PeakResidentKb());
  return bench.window.lastTitle == "Install" ? 0 : 2;
}
