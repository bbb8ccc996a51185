/*
 * Adds up the planned sizes first, then moves the running counts forward as copies finish and
 * hands the window the whole state each time.
 */
#include "core/journal/copy_progress.hpp"

#include "core/run/action.hpp"

namespace bnx {

CopyProgress::CopyProgress(FileSystem& fs, WindowOps& window, const std::vector<ScriptStep>& steps)
    : window_(window) {
  now_.action = kActionInstall;
  sizes_.reserve(steps.size());
  // Each step gets its own list, even an empty one, because SizeOf uses the step's index. A folder
  // step with files of 5 and 7 bytes adds 12 to bytesTotal and 2 to filesTotal.
  for (const ScriptStep& step : steps) {
    std::vector<std::uint64_t>& sizes = sizes_.emplace_back();
    if (step.kind == LineKind::kFile) {
      sizes.push_back(fs.FileSize(step.from).value_or(0));
    } else {
      sizes.reserve(step.names.size());
      for (const std::string& name : step.names)
        sizes.push_back(fs.FileSize(step.from + "\\" + name).value_or(0));
    }
    for (const std::uint64_t size : sizes) now_.bytesTotal += size;
    now_.filesTotal += sizes.size();
  }
}

void CopyProgress::Copied(std::size_t files, std::uint64_t bytes) {
  now_.filesDone += files;
  now_.bytesDone += bytes;
  Report();
}

void CopyProgress::Report(bool cancellable) {
  now_.cancellable = cancellable;
  window_.ReportProgress(now_);
}

// A request to cancel is ignored after Report(false), until a later report allows cancelling
// again.
void CopyProgress::StopIfCancelled() {
  if (now_.cancellable && window_.CancelRequested()) throw InstallCancelled{};
}

}  // namespace bnx
