#pragma once

#include <filesystem>

namespace bnx::testing {

// A symbolic link `link` to `target`, an existing file or folder, removed again at the end; made() is
// false when the system cannot make one. Wine's Windows calls cannot make one, so there the system's own
// ln makes it, on the Unix paths.
class SymbolicLink {
 public:
  SymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link);
  ~SymbolicLink();
  SymbolicLink(const SymbolicLink&) = delete;
  SymbolicLink& operator=(const SymbolicLink&) = delete;
  bool made() const { return made_; }

 private:
  std::filesystem::path link_;
  bool made_ = false;
};

}  // namespace bnx::testing
