#include "core/run/handler_outcome.hpp"

#include <exception>

#include "core/errors.hpp"

namespace bnx {

HandlerOutcome RunHandler(const std::function<void()>& handler) {
  try {
    handler();
    return {HandlerOutcome::Kind::kReturned, {}};
  } catch (const ProgramEnded&) {
    return {HandlerOutcome::Kind::kEnded, {}};
  } catch (const std::exception& e) {
    // RuntimeError above all; anything else the standard library raises is reported the same way.
    return {HandlerOutcome::Kind::kFailed, e.what()};
  } catch (...) {
    return {HandlerOutcome::Kind::kFailed, "An unknown error occurred."};
  }
}

}  // namespace bnx
