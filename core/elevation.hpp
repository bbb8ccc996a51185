#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"

// A change that the player's own rights do not allow is run again by itself, with an administrator's
// rights, by a front-end that can ask for them; the window then shows that run's messages as its own.
namespace bnx {

struct Session;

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

// The text shown when the player refused the administrator's rights a change needed.
std::string RefusedText(const std::string& path);
// The text shown when the run with an administrator's rights could not be made or told nothing.
std::string ElevationFailedText(const std::string& failure);

// Before a command's first change: when a path of `writes` may not be written with the player's rights
// and the session has an Elevator, runs `command` (with "--game" and the game folder, and "--package"
// and the package's folder) elevated, shows its messages as the command's own and ends the program;
// a refused or failed run is shown and the command goes back to the window. A path that the file
// system refuses outright is shown and ends the program. Returns true when the command must not go on
// itself (it went back to the window); false when it may carry on with the player's rights.
bool RunElevatedIfNeeded(Session& session, const std::vector<std::string>& writes, const std::string& command,
                         const std::string& gameFolder);

// The messages of a command as the elevated run writes them for the window, and read back: none when
// the text is not such a record.
std::string RecordMessages(const std::vector<ShownMessage>& messages);
std::optional<std::vector<ShownMessage>> ReadMessages(std::string_view record);

}  // namespace bnx
