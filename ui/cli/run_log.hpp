#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace bnx::cli {

// The log a run appends to when asked (--log FILE): one block per run, begun with the date and time and
// the command, written when the run ends, each line ended as the system's text files end theirs.
class RunLog {
 public:
  // No file: nothing is logged. A file that cannot be opened for appending leaves Open() false.
  // `lineEnd` is "\r\n" on Windows, "\n" elsewhere.
  RunLog(const std::string& file, std::string lineEnd);
  bool Open() const { return !file_.empty() && stream_.is_open(); }

  // A CR or LF inside the line (a file name may hold one on Linux) is written as <CR> or <LF>, so that
  // every entry stays one line.
  void Add(const std::string& line);
  // Writes the block: its heading, the lines added, and the result line.
  void Finish(const std::string& command, const std::string& result);

 private:
  std::string file_;
  std::string lineEnd_;
  std::ofstream stream_;
  std::vector<std::string> lines_;
};

}  // namespace bnx::cli
