#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A change that the player's own rights do not allow is run again by this program itself, with an
// administrator's rights, by a front-end that can ask for them. The run's context holds the front-end's
// way of doing it; the commands decide when to use it (core/commands/elevation.hpp).
namespace bnx {

// A message box as a command showed it.
struct ShownMessage {
  std::string text;
  int style = 0;
  std::string title;
  bool operator==(const ShownMessage&) const = default;
};

// How a run of this program with an administrator's rights went.
struct ElevatedRun {
  enum class Kind {
    kRan,      // it ran to its end: `messages` and `exitCode` are its own
    kRefused,  // the player did not give the rights (the prompt was cancelled): nothing ran
    kFailed,   // it could not be started, or it told nothing of its result: `failure` says why
  } kind = Kind::kFailed;
  int exitCode = 0;
  std::vector<ShownMessage> messages;
  std::string failure;
};

// Runs this program's command line with an administrator's rights and waits for it to end.
class Elevator {
 public:
  virtual ~Elevator() = default;
  // `arguments` are the command and its options ("--install", "--game", the folder, ...); the
  // implementation adds what carries the result back.
  virtual ElevatedRun Run(const std::vector<std::string>& arguments) = 0;
};

// The messages of a command as the elevated run writes them for the window that asked for it, and read back:
// none when the text is not such a record.
std::string RecordMessages(const std::vector<ShownMessage>& messages);
std::optional<std::vector<ShownMessage>> ReadMessages(std::string_view record);

}  // namespace bnx
