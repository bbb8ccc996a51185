#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.hpp"

extern char** environ;

// The Linux program started as a script starts it, for the tests of the real program.
namespace bnx::testing {

struct Ran {
  int code = -1;
  std::string out, err;
};

// Starts a copy of the built program in the fixture's program folder, as a player's script would,
// with no display to connect to.
inline Ran RunProgram(const CliFixture& f, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {}) {
  const std::filesystem::path program = f.program.path() / "Install";
  if (!std::filesystem::exists(program)) std::filesystem::copy_file(BNX_INSTALL_PROGRAM, program);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
        text.starts_with("QT_QPA_PLATFORM=") || text.starts_with("XDG_CONFIG_HOME=")) {
      continue;
    }
    environment.push_back(text);
  }
  // The user's settings of this run stay in the fixture's folder.
  environment.push_back("XDG_CONFIG_HOME=" + (f.program.path() / "config").string());
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());

  const std::filesystem::path out = f.program.path() / "stdout.txt";
  const std::filesystem::path err = f.program.path() / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args, envs;
  for (std::string& text : argv) args.push_back(text.data());
  args.push_back(nullptr);
  for (std::string& text : environment) envs.push_back(text.data());
  envs.push_back(nullptr);
  pid_t pid = 0;
  Ran ran;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envs.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  ran.out = ReadBytes(out);
  ran.err = ReadBytes(err);
  return ran;
}

}  // namespace bnx::testing
