// The cost of starting a process and waiting for it, which every baseline tool pays on top of its work
// and the in-process cases of our own code do not: read the ratios with it in mind.
#include <stdexcept>

#include "bench_case.hpp"
#include "tool_run.hpp"

namespace bnx::bench {

void RegisterProcessCases() {
  RegisterTimed(
      "process_start/true/x1", [] {},
      [] {
        if (RunTool({"true"}) != 0) throw std::runtime_error("true failed");
      },
      10, 50);
}

}  // namespace bnx::bench
