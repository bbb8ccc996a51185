#pragma once

#include <string>
#include <vector>

// Runs the baseline tools (and our own drivers) as separate processes, the way a shell would.
namespace bnx::bench {

// Starts `argv` (looked up on PATH), with its standard output going to `stdoutFile` when that is not
// empty and `env` ("NAME=value") added to this process's environment, and waits for it.
// Returns its exit code, or -1 when it did not exit normally.
int RunTool(const std::vector<std::string>& argv, const std::string& stdoutFile = {},
            const std::vector<std::string>& env = {});

// The folder of the running benchmark program, where its helper programs are built.
std::string OwnFolder();

}  // namespace bnx::bench
