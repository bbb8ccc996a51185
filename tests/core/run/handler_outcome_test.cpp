/*
 * Passes handlers that return, end the program or throw to RunHandler and checks that it turns
 * each way out into a kind and an error text, with no exception reaching the caller.
 */
#include "core/run/handler_outcome.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/errors.hpp"

namespace bnx {
namespace {

using Kind = HandlerOutcome::Kind;

// An ended program carries no error text, just like a plain return. A thrown int has no what() to
// quote, so a fixed sentence takes its place.
TEST(RunHandler, SortsReturnProgramEndAndErrorsApart) {
  struct Case {
    const char* what;
    std::function<void()> handler;
    Kind kind;
    std::string error;
  } cases[] = {
      {"returns", [] {}, Kind::kReturned, ""},
      {"ends the program", [] { throw ProgramEnded{}; }, Kind::kEnded, ""},
      {"run-time error", [] { throw RuntimeError("Cannot read the file 'x'"); }, Kind::kFailed,
       "Cannot read the file 'x'"},
      {"other standard error", [] { throw std::length_error("too long"); }, Kind::kFailed, "too long"},
      {"anything else", [] { throw 42; }, Kind::kFailed, "An unknown error occurred."},
  };
  for (const auto& c : cases) {
    const HandlerOutcome outcome = RunHandler(c.handler);
    EXPECT_EQ(outcome.kind, c.kind) << c.what;
    EXPECT_EQ(outcome.error, c.error) << c.what;
  }
}

}  // namespace
}  // namespace bnx
