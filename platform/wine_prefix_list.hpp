#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/folder_listing.hpp"

namespace bnx {

// The Wine prefixes found so far, in the order they were found. A folder counts as a prefix when it
// holds the folder drive_c; one that is missing, is no prefix, or was found before under another name
// (through a link, or spelt with a trailing "/") is left out without a word.
class WinePrefixList {
 public:
  // `home` is what a leading "~" in a launcher's setting stands for.
  explicit WinePrefixList(std::string home) : home_(std::move(home)) {}

  // Adds `folder`. A relative path is left out: launchers write absolute ones.
  void Add(const std::string& folder);
  // Adds each sub-folder of `folder`, followed by `inside` when it is given (as "pfx"), in byte order of
  // the sub-folders' names.
  void AddEachIn(const std::string& folder, const std::string& inside = {});

  // The prefixes, each ending with "/".
  const std::vector<std::string>& Prefixes() const { return prefixes_; }

 private:
  std::string home_;
  std::vector<std::string> prefixes_;
  std::set<FolderIdentity> seen_;
};

}  // namespace bnx
