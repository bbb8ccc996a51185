#pragma once

#include <dirent.h>
#include <unistd.h>

#include "platform/owned_handle.hpp"

namespace bnx {

struct DescriptorKind {
  using Value = int;
  static int Invalid() { return -1; }
  static bool Close(int fd) { return ::close(fd) == 0; }
};

struct FolderStreamKind {
  using Value = DIR*;
  static DIR* Invalid() { return nullptr; }
  static bool Close(DIR* dir) { return ::closedir(dir) == 0; }
};

// An open file descriptor.
using Descriptor = OwnedHandle<DescriptorKind>;
// A folder opened for listing with opendir().
using FolderStream = OwnedHandle<FolderStreamKind>;

}  // namespace bnx
