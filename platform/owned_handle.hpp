#pragma once

#include <utility>

namespace bnx {

// A handle of the system that is closed when its owner goes, however the owner leaves: the one way the
// files of each platform hold what they open. `Kind` says what the handle is: its type `Kind::Value`,
// the value that holds nothing `Kind::Invalid()`, and `Kind::Close(value)`, true when the close
// succeeded (a close can report a write that the system had put off).
template <typename Kind>
class OwnedHandle {
 public:
  using Value = typename Kind::Value;

  OwnedHandle() = default;
  explicit OwnedHandle(Value value) : value_(value) {}
  OwnedHandle(OwnedHandle&& other) noexcept : value_(other.Release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      Close();
      value_ = other.Release();
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Close(); }

  Value get() const { return value_; }
  bool valid() const { return value_ != Kind::Invalid(); }
  // Gives the handle up, open, to the caller.
  Value Release() { return std::exchange(value_, Kind::Invalid()); }
  // Closes the handle now; true when there was none.
  bool Close() { return !valid() || Kind::Close(Release()); }
  // Where a call that hands out a new handle through a pointer stores it; a handle held before is closed.
  Value* Receive() {
    Close();
    return &value_;
  }

 private:
  Value value_ = Kind::Invalid();
};

}  // namespace bnx
