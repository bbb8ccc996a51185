/*
 * Runs the real Install.exe as a child process and gives back its exit code and what it wrote. The
 * output goes to files in the fixture's program folder rather than pipes, so the child cannot
 * block on a full pipe while the test waits.
 */
#pragma once

#include <string>

#include "cli_fixture.hpp"
#include "installer_process.hpp"
#include "platform/windows_api.hpp"

// Install.exe started with arguments beside the fixture's package, for the tests of the real program.
namespace bnx::testing {

struct Ran {
  // Keeps this value when the process could not be started.
  DWORD code = 0xFFFFFFFF;
  std::string out, err;
};

inline HANDLE InheritableFile(const std::string& path) {
  // The handle must be inheritable, or the child could not write to it even though CreateProcessA
  // passes handles on.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // CREATE_ALWAYS empties the file, so a second run in the same fixture does not see the first
  // one's output.
  return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs a copy of the built program beside the fixture's package with `arguments`, and waits for it.
inline Ran RunProgram(const CliFixture& f, const std::string& arguments) {
  const std::string program = f.program.str() + "\\Install.exe";
  ::CopyFileA(BuiltInstaller().c_str(), program.c_str(), FALSE);
  const std::string outFile = f.program.str() + "\\stdout.txt";
  const std::string errFile = f.program.str() + "\\stderr.txt";
  HANDLE out = InheritableFile(outFile);
  HANDLE err = InheritableFile(errFile);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  // The program's path is quoted because it may hold spaces. The arguments go in unchanged, so a
  // caller wraps paths with Quoted.
  std::string commandLine = "\"" + program + "\" " + arguments;
  PROCESS_INFORMATION process{};
  Ran ran;
  if (::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       f.program.str().c_str(), &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, 60000);
    ::GetExitCodeProcess(process.hProcess, &ran.code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(out);
  ::CloseHandle(err);
  // Read only after the write handles are closed, as a reader that does not share writing would be
  // refused before.
  ran.out = ReadBytes(outFile);
  ran.err = ReadBytes(errFile);
  return ran;
}

inline std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace bnx::testing
