#pragma once

#include <string>

#include "core/digest.hpp"

// Copying one file on a POSIX system, in the kernel where the file system can.
namespace bnx {

// Copies the ordinary file `source` to `target` (both native; `from` and `to` are the installer's
// paths). A copy to a name where nothing is yet has no old bytes to protect, so it is written in place,
// as cp does: the temporary file, the rename and the flushes of a replacement would cost a package of
// thousands of files many times the copy itself. A file that is there is replaced atomically.
// With `digest`, the bytes copied are added to it as they pass, through a buffer then rather than in the
// kernel, so that the digest costs no second read.
void CopyResolved(const std::string& source, const std::string& target, const std::string& from,
                  const std::string& to, DigestBuilder* digest = nullptr);

// CopyResolved, giving the digest of the bytes copied.
Digest CopyResolvedWithDigest(const std::string& source, const std::string& target, const std::string& from,
                              const std::string& to);

}  // namespace bnx
