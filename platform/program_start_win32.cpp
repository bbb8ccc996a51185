#include "platform/program_start_win32.hpp"

#include "platform/code_page_win32.hpp"
#include "platform/windows_api.hpp"

// The C runtime's own splitting of the wide command line, the one that gives __argv its 8-bit form, so
// that both forms hold the same arguments.
extern "C" {
struct BnxStartupInfo {
  int newMode;
};
int __wgetmainargs(int* count, wchar_t*** arguments, wchar_t*** environment, int expandWildcards,
                   BnxStartupInfo* startup);
}

namespace bnx {
namespace {

// The value of an option written with "=", or the whole argument.
std::wstring ValuePart(const std::wstring& argument) {
  const std::size_t equals = argument.find(L'=');
  if ((argument.starts_with(L"-") || argument.starts_with(L"/")) && equals != std::wstring::npos)
    return argument.substr(equals + 1);
  return argument;
}

std::wstring ProgramFileWide() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: ask again with room to spare
  }
}

}  // namespace

ProgramStart ReadProgramStart() {
  ProgramStart start;
  int count = 0;
  wchar_t** arguments = nullptr;
  wchar_t** environment = nullptr;
  BnxStartupInfo startup{0};
  if (__wgetmainargs(&count, &arguments, &environment, 0, &startup) == 0 && arguments != nullptr) {
    for (int i = 1; i < count; ++i) {
      const std::wstring argument = arguments[i];
      if (std::optional<std::string> held = ToCodePage(argument)) {
        start.arguments.push_back(std::move(*held));
        continue;
      }
      start.arguments.push_back(ToCodePageMarked(argument));
      const std::wstring value = ValuePart(argument);
      start.unheldArguments.push_back({ToCodePageMarked(value), value});
    }
  }
  const std::wstring file = ProgramFileWide();
  const std::size_t separator = file.find_last_of(L'\\');
  const std::wstring folder = separator == std::wstring::npos ? std::wstring() : file.substr(0, separator);
  if (std::optional<std::string> held = ToCodePage(folder)) {
    start.programFolder = std::move(*held);
  } else {
    start.programFolder = ToCodePageMarked(folder);
    start.unheldProgramFolder = folder;
  }
  return start;
}

}  // namespace bnx
