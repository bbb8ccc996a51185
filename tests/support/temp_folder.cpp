/*
 * Makes, fills, reads and removes the directories that tests work in. TempFolder creates one in
 * its constructor and deletes it in its destructor. Folder's methods join a relative path to that
 * root and pass the bytes through WriteBytes and ReadBytes, which throw when the file cannot be
 * opened. SnapshotTree turns a tree into a map, so a test can compare two states with one equality
 * check.
 */
#include "temp_folder.hpp"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace bnx::testing {

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The random number keeps test processes apart, the counter the folders of one process.
    auto candidate = std::filesystem::temp_directory_path() /
                     ("bnx-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    // False means the name is already taken, so the loop tries another instead of sharing the
    // folder; other failures throw from here.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ignored;
  // Folders a test made read-only must be writable again to be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

void Folder::Write(const std::filesystem::path& relative, std::string_view bytes) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  WriteBytes(file, bytes);
}

std::string Folder::Read(const std::filesystem::path& relative) const { return ReadBytes(path_ / relative); }

void Folder::MakeFolder(const std::filesystem::path& relative) const {
  std::filesystem::create_directories(path_ / relative);
}

bool Folder::Has(const std::filesystem::path& relative) const {
  // symlink_status does not follow a link, so a link whose target is gone still counts as present.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / relative));
}

std::map<std::string, std::string> SnapshotTree(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto relative = std::filesystem::relative(entry.path(), root).generic_string();
    if (entry.is_directory()) {
      // The slash keeps an empty folder in the snapshot and tells it from a file.
      tree[relative + "/"] = "";
    } else {
      tree[relative] = ReadBytes(entry.path());
    }
  }
  return tree;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bnx::testing
