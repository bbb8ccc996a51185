#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace bnx::cli {

// The log a run appends to when asked (--log FILE): one block per run, begun with the date and time and
// the command, written when the run ends.
class RunLog {
 public:
  // No file: nothing is logged. A file that cannot be opened for appending leaves Open() false.
  explicit RunLog(const std::string& file);
  bool Open() const { return !file_.empty() && stream_.is_open(); }

  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // Writes the block: its heading, the lines added, and the result line.
  void Finish(const std::string& command, const std::string& result);

 private:
  std::string file_;
  std::ofstream stream_;
  std::vector<std::string> lines_;
};

}  // namespace bnx::cli
