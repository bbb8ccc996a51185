/*
 * Names temporary files after the process that writes them, and clears a folder of those whose
 * writer has ended. TemporaryWriter reads back the pid that TemporaryName put in, so the two must
 * change together. RemoveStaleTemporaries relies on that pid alone, not on the file's age.
 */
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_system_posix.hpp"

namespace bnx {
namespace {

constexpr std::string_view kMark = ".bnx-";

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A process of that pid runs, also when it belongs to another user (EPERM).
bool Alive(long pid) {
  if (pid == static_cast<long>(::getpid())) return true;
  // Signal 0 delivers nothing and only tests the pid; any error but ESRCH counts as running, so
  // doubt keeps the file.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string TemporaryName(const std::string& name, long pid, unsigned n) {
  return "." + name + std::string(kMark) + std::to_string(pid) + "-" + std::to_string(n);
}

std::optional<long> TemporaryWriter(const std::string& name) {
  // The last mark counts, since the name itself may contain one: ".a.txt.bnx-412-3" has it at 6,
  // leaving "412-3" and so 412.
  const std::size_t mark = name.rfind(kMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return std::nullopt;
  const std::string_view tail = std::string_view(name).substr(mark + kMark.size());
  const std::size_t dash = tail.find('-');
  // At most nine pid digits, so std::stol cannot overflow even a 32-bit long.
  if (dash == std::string_view::npos || !AllDigits(tail.substr(0, dash)) ||
      !AllDigits(tail.substr(dash + 1)) || dash > 9) {
    return std::nullopt;
  }
  return std::stol(std::string(tail.substr(0, dash)));
}

void PosixFileSystem::RemoveStaleTemporaries(const std::string& folder) {
  const std::string native = ResolvePosixPath(folder);
  // Collected first, so that the folder does not change while readdir walks it.
  std::vector<std::string> stale;
  if (DIR* dir = ::opendir(native.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      const std::optional<long> writer = TemporaryWriter(name);
      if (writer && *writer > 0 && !Alive(*writer)) stale.push_back(name);
    }
    ::closedir(dir);
  }
  // A failure leaves the file for a later run: nothing here is worth stopping the command for.
  for (const std::string& name : stale) (void)::unlink((native + "/" + name).c_str());
}

}  // namespace bnx
