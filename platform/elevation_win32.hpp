#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/run/elevator.hpp"

namespace bnx {

// What the shell is asked to start: ShellExecuteEx's file, verb and parameters.
struct ShellRequest {
  std::wstring file;
  std::wstring verb;
  std::wstring parameters;
};

// How a start went: the process ran to its end with `exitCode`, or could not be started with `error`
// (ERROR_CANCELLED when the player refused the prompt).
struct ShellOutcome {
  bool ran = false;
  unsigned long exitCode = 0;
  unsigned long error = 0;
};

// Starts a request and waits for its process to end; ShellExecuteEx by default, a recorder in tests.
using ShellLauncher = std::function<ShellOutcome(const ShellRequest& request)>;
ShellOutcome LaunchWithShell(const ShellRequest& request);

// Runs `program` (this program's file) again with the verb "runas", so that Windows asks for an
// administrator's rights, with the command's arguments, the player's VirtualStore folder, and a result
// file in the player's temporary folder that the run writes its messages to.
class Win32Elevator final : public Elevator {
 public:
  Win32Elevator(std::string program, std::string virtualStore, ShellLauncher launch = LaunchWithShell)
      : program_(std::move(program)), virtualStore_(std::move(virtualStore)), launch_(std::move(launch)) {}
  ElevatedRun Run(const std::vector<std::string>& arguments) override;

 private:
  std::string program_;
  std::string virtualStore_;
  ShellLauncher launch_;
};

// One argument of a command line, quoted as the C runtime reads it back.
std::wstring QuotedArgument(const std::wstring& argument);

// Creates `file`, which must not be there yet, not even as a link, and writes `bytes` into it.
bool WriteNewFile(const std::string& file, const std::string& bytes);

// This process runs with an administrator's rights (an elevated token).
bool RunsElevated();

}  // namespace bnx
