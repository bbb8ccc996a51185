#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace bnx {

// A failure the player is told of in a critical-stop box titled "Error", after which the program ends.
// Everything that cannot be read, written or created raises it with a message naming the file and the cause.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // `cause` is the reason alone, in the system's words ("Permission denied"); `missing` tells that the
  // reason was a path that is not there, so that a report of its own wording can say so.
  RuntimeError(const std::string& what, std::string cause, bool missing)
      : std::runtime_error(what), cause_(std::move(cause)), missing_(missing) {}

  // Empty when the raiser gave none.
  const std::string& Cause() const { return cause_; }
  bool Missing() const { return missing_; }

 private:
  std::string cause_;
  bool missing_ = false;
};

// Raised by WindowOps::EndProgram in front-ends that end the process from their event dispatch.
// Core code never catches it.
struct ProgramEnded {};

}  // namespace bnx
