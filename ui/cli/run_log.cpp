/*
 * Collects a run's lines in memory and appends them as one block when Finish is called. The stream
 * is opened in the constructor, so a caller can ask Open() before the run does any work; if it is
 * not open, Add still collects and Finish writes nothing.
 */
#include "ui/cli/run_log.hpp"

#include <chrono>
#include <ctime>
#include <iomanip>

namespace bnx::cli {
namespace {

std::string Now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

RunLog::RunLog(const std::string& file, std::string lineEnd) : file_(file), lineEnd_(std::move(lineEnd)) {
  // Binary mode writes lineEnd_ as given; text mode on Windows would turn "\r\n" into "\r\r\n".
  if (!file_.empty()) stream_.open(file_, std::ios::app | std::ios::binary);
}

void RunLog::Add(const std::string& line) {
  std::string escaped;
  for (const char c : line) {
    if (c == '\r') {
      escaped += "<CR>";
    } else if (c == '\n') {
      escaped += "<LF>";
    } else {
      escaped += c;
    }
  }
  lines_.push_back(std::move(escaped));
}

void RunLog::Finish(const std::string& command, const std::string& result) {
  if (!Open()) return;
  stream_ << "== " << Now() << " " << command << lineEnd_;
  for (const std::string& line : lines_) stream_ << "  " << line << lineEnd_;
  stream_ << "  Result: " << result << lineEnd_;
  stream_.flush();
}

}  // namespace bnx::cli
