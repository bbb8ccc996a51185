#pragma once

#include <stdexcept>

namespace bnx {

// A failure the player is told of in a critical-stop box titled "Error", after which the program ends.
// Everything that cannot be read, written or created raises it with a message naming the file and the cause.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by WindowOps::EndProgram in front-ends that end the process from their event dispatch.
// Core code never catches it.
struct ProgramEnded {};

}  // namespace bnx
