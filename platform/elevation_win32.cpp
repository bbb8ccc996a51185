/*
 * Starts the program a second time with the verb "runas", waits for it to end and brings its
 * messages back through a file. Run makes up the file's name, passes it after the caller's
 * arguments, then reads and deletes the file once the process is gone. An exit code alone is not
 * enough: without readable messages the run counts as failed.
 */
#include "platform/elevation_win32.hpp"

#include "platform/code_page_win32.hpp"
#include "platform/last_error.hpp"
#include "platform/owned_handle_win32.hpp"
#include "platform/windows_api.hpp"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace bnx {
namespace {

// A fresh name in the player's temporary folder; the file itself is made by the elevated run.
std::string FreshResultFile() {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathA(MAX_PATH + 1, folder);
  // GetTempPathA gives 0 on failure and the size it needs when the buffer is too short; both cases
  // fall back to the current folder.
  std::string base = length > 0 && length <= MAX_PATH ? std::string(folder, length) : std::string(".\\");
  if (base.back() != '\\') base += '\\';
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  return base + "bnx-result-" + std::to_string(::GetCurrentProcessId()) + "-" +
         std::to_string(static_cast<unsigned long long>(now.QuadPart)) + ".txt";
}

// None means the file could not be opened, which differs from the empty text of an empty file.
std::optional<std::string> ReadAndRemove(const std::string& file) {
  FileHandle handle(::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(handle.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  // The handle shares reading only, so the delete would fail while it is still open.
  handle.Close();
  ::DeleteFileA(file.c_str());
  return bytes;
}

}  // namespace

// An empty argument becomes a bare pair of quotes, or it would vanish from the command line.
// Backslashes are counted and held back until the next character tells whether they must be
// doubled: one backslash before a quote comes out as three, then the quote.
std::wstring QuotedArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped; elsewhere they stand as they are.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');  // before the closing quote
  quoted.push_back(L'"');
  return quoted;
}

ShellOutcome LaunchWithShell(const ShellRequest& request) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // NOCLOSEPROCESS hands back the process to wait for, and NO_UI leaves the telling of errors to
  // the caller.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = request.verb.c_str();
  info.lpFile = request.file.c_str();
  info.lpParameters = request.parameters.c_str();
  info.nShow = SW_HIDE;
  ShellOutcome outcome;
  if (!::ShellExecuteExW(&info)) {
    outcome.error = ::GetLastError();
    return outcome;
  }
  const FileHandle process(info.hProcess);
  // The shell can succeed without giving a process; with nothing to wait for, that is told as a
  // failed start.
  if (!process.valid()) {
    outcome.error = ERROR_INVALID_HANDLE;
    return outcome;
  }
  ::WaitForSingleObject(process.get(), INFINITE);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.get(), &exitCode);
  outcome.ran = true;
  outcome.exitCode = exitCode;
  return outcome;
}

ElevatedRun Win32Elevator::Run(const std::vector<std::string>& arguments) {
  const std::string resultFile = FreshResultFile();
  std::vector<std::string> all = arguments;
  all.insert(all.end(), {"--result", resultFile});
  // The option is left out when there is no such folder, rather than passed with an empty value.
  if (!virtualStore_.empty()) all.insert(all.end(), {"--virtual-store", virtualStore_});
  std::wstring parameters;
  for (const std::string& argument : all) {
    if (!parameters.empty()) parameters += L' ';
    parameters += QuotedArgument(FromCodePage(argument));
  }
  const ShellOutcome outcome = launch_({FromCodePage(program_), L"runas", parameters});
  ElevatedRun run;
  if (!outcome.ran) {
    ::DeleteFileA(resultFile.c_str());
    run.kind = outcome.error == ERROR_CANCELLED ? ElevatedRun::Kind::kRefused : ElevatedRun::Kind::kFailed;
    run.failure = DescribeError(outcome.error);
    return run;
  }
  // Set before the messages are looked at, so a run that failed to tell its result still carries
  // its exit code.
  run.exitCode = static_cast<int>(outcome.exitCode);
  const std::optional<std::string> record = ReadAndRemove(resultFile);
  // A missing file and a record that ReadMessages turns down end alike, even when the exit code is
  // 0.
  std::optional<std::vector<ShownMessage>> messages = record ? ReadMessages(*record) : std::nullopt;
  if (!messages) {
    run.kind = ElevatedRun::Kind::kFailed;
    run.failure = "it ended (exit code " + std::to_string(outcome.exitCode) + ") without telling its result";
    return run;
  }
  run.kind = ElevatedRun::Kind::kRan;
  run.messages = std::move(*messages);
  return run;
}

bool WriteNewFile(const std::string& file, const std::string& bytes) {
  // CREATE_NEW fails on anything already there, a planted link included: nothing is written through it.
  FileHandle handle(::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  // Close comes first so that its own failure counts too, whatever the write gave.
  return handle.Close() && ok;
}

bool RunsElevated() {
  HANDLE token = nullptr;
  // A token that cannot be opened or asked counts as not elevated.
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  const FileHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated != 0;
}

}  // namespace bnx
