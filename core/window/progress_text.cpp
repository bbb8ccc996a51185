/*
 * Turns a command's progress into the words and the fraction a front-end shows. It keeps no state:
 * each call works from its arguments alone. A byte total of zero drops the bytes from the text and
 * makes the fraction count files instead.
 */
#include "core/window/progress_text.hpp"

#include <cstdio>

#include "core/run/action.hpp"

namespace bnx {
namespace {

// 1234567 as "1,234,567".
std::string Grouped(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where the digits left form whole groups of three; without the test on `at`,
    // 123456 would start with one.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[at]);
  }
  return grouped;
}

// Bytes in MB with one decimal (KB below a tenth of a MB, bytes below a KB), as a player reads a download.
std::string Amount(std::uint64_t bytes) {
  char text[32];
  if (bytes < 1024) {
    std::string count = std::to_string(bytes);
    count.append(bytes == 1 ? " byte" : " bytes");
    return count;
  }
  // 102,400 bytes print as 0.1 MB, one byte less as 100.0 KB.
  if (bytes < 100 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  return text;
}

}  // namespace

std::string ProgressTitle(int action, const std::string& name) {
  return (action == kActionInstall ? "Installing '" : "Uninstalling '") + name + "'";
}

std::string ProgressText(const CommandProgress& progress) {
  std::string text = Grouped(progress.filesDone) + " of " + Grouped(progress.filesTotal) +
                     (progress.filesTotal == 1 ? " file" : " files");
  if (progress.bytesTotal > 0)
    text += ", " + Amount(progress.bytesDone) + " of " + Amount(progress.bytesTotal);
  return text;
}

int ProgressPermille(const CommandProgress& progress) {
  const std::uint64_t done = progress.bytesTotal > 0 ? progress.bytesDone : progress.filesDone;
  const std::uint64_t total = progress.bytesTotal > 0 ? progress.bytesTotal : progress.filesTotal;
  // Guards the division: with nothing to count, the work reads as not begun while it can be
  // cancelled, otherwise as finished.
  if (total == 0) return progress.cancellable ? 0 : 1000;
  // Rounds down, so 1999 of 2000 gives 999 and 1000 means done.
  return static_cast<int>(done >= total ? 1000 : done * 1000 / total);
}

std::string CancelQuestion(int action) {
  if (action == kActionInstall) {
    return "Cancel the install? The files copied so far are removed and the game folder is left as it was.";
  }
  return "Cancel the uninstall? Nothing has been changed yet.";
}

}  // namespace bnx
