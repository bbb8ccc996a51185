#pragma once

#include <map>
#include <optional>
#include <string>

namespace bnx {

// The answer kept in `kept` under `key`, got from `ask` the first time it is wanted.
template <class Answer, class Ask>
const Answer& KeptAnswer(std::map<std::string, Answer>& kept, const std::string& key, Ask ask) {
  auto at = kept.find(key);
  if (at == kept.end()) at = kept.emplace(key, ask()).first;
  return at->second;
}

// Where the last name of `path` begins, less one (its separator), when it is a name the system takes as
// written: a name of its own in a folder named before it. None for a dot, a stream, a wildcard or a
// trailing dot or space, and for a path with no folder before its name.
std::optional<std::size_t> PlainNameAt(const std::string& path);

// FinalPathOf for the many paths of a command, each folder on their way followed once: a copy of
// thousands of new files into a few folders asks about each new name once, where following every folder
// of every path would cost several calls per folder under emulation. An entry that is there is always
// followed itself.
//
// What was followed holds until Forget. The file layer forgets when it moves, makes or removes a folder
// and whenever it takes a lock (each command takes the game folder's lock before it changes anything),
// so that a link planted while no command held the folder is always seen.
class FinalFolders {
 public:
  // `absent`: the caller knows that nothing is at `path` (its folder is not there), so it is not asked.
  std::optional<std::wstring> Of(const std::string& path, bool absent = false);
  void Forget() { folders_.clear(); }

 private:
  std::map<std::string, std::optional<std::wstring>> folders_;
};

}  // namespace bnx
