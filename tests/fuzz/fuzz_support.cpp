/*
 * Scratch space is made lazily, once per process, and each named folder in it is emptied again on
 * request, so one input's files don't reach the next.
 */
#include "fuzz_support.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bnx::fuzz {
namespace {

std::filesystem::path scratch;

void RemoveScratch() {
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

const std::filesystem::path& Scratch() {
  if (scratch.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bnx-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create a scratch folder", __FILE__, __LINE__);
    scratch = pattern;
    // Registered after scratch was constructed, so the handler runs before that path is destroyed.
    std::atexit(RemoveScratch);
  }
  return scratch;
}

}  // namespace

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\nproperty failed: %s\n  at %s:%d\n", what, file, line);
  std::fflush(stderr);
  // abort skips the exit handlers, so the scratch folder stays on disk.
  std::abort();
}

std::vector<std::string_view> Fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t at = rest.find('\x1e');
    if (at == std::string_view::npos) break;
    // The views point into data and must not outlive it.
    fields.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  fields.push_back(rest);
  // With count 0 the one field pushed above stays, as max never shrinks the vector.
  fields.resize(std::max(count, fields.size()));
  return fields;
}

std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder = Scratch() / name;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  return folder;
}

std::string InstallerPath(const std::filesystem::path& native) {
  std::string path = native.string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace bnx::fuzz
