#include "core/text/file_update.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/errors.hpp"
#include "forwarding_file_system.hpp"
#include "native_file_system.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

// The real files, held before the double's base is made so that it can pass them on.
struct RealFiles {
  testing::NativeFileSystem real;
};

// The real files, with chosen whole-file writes (counted from 1) failing before anything is written,
// and chosen preparations of a write (counted from 1) failing as a full disk makes them fail.
class FailingWrites : private RealFiles, public testing::ForwardingFileSystem {
 public:
  FailingWrites() : ForwardingFileSystem(real) {}

  std::set<int> failing;
  std::set<int> failingPreparations;
  int writes = 0;
  int preparations = 0;

  void WriteFile(const std::string& path, std::string_view bytes) override {
    if (failing.count(++writes)) throw RuntimeError("write " + std::to_string(writes) + " failed");
    ForwardingFileSystem::WriteFile(path, bytes);
  }
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override {
    if (failingPreparations.count(++preparations)) {
      throw RuntimeError("preparing " + std::to_string(preparations) + " failed");
    }
    return FileSystem::PrepareWrite(path, std::move(pieces));
  }
};

TEST(WriteInOrder, LeavesBothFilesAsTheyWereWheneverOneWriteFails) {
  struct Case {
    const char* what;
    std::set<int> failing;
    std::set<int> failingPreparations;
    bool firstExisted;
    std::string first, second;  // afterwards; "-" for absent
    std::string error;          // empty: none
  } cases[] = {
      {"both written", {}, {}, true, "new 1", "new 2", ""},
      {"the first fails", {1}, {}, true, "old 1", "old 2", "write 1 failed"},
      {"the second fails: the first is put back", {2}, {}, true, "old 1", "old 2", "write 2 failed"},
      {"the second fails after the first was made", {2}, {}, false, "new 1", "old 2", "write 2 failed"},
      {"the second fails and so does putting back", {2, 3}, {}, true, "new 1", "old 2", "write 2 failed"},
      {"the first cannot be prepared", {}, {1}, true, "old 1", "old 2", "preparing 1 failed"},
      {"the second cannot be prepared: no file changes, not even a new first",
       {},
       {2},
       false,
       "-",
       "old 2",
       "preparing 2 failed"},
  };
  for (const auto& c : cases) {
    TempFolder temp;
    if (c.firstExisted) temp.Write("first.txt", "old 1");
    temp.Write("second.txt", "old 2");
    FailingWrites fs;
    fs.failing = c.failing;
    fs.failingPreparations = c.failingPreparations;
    const std::string first = temp.str() + "\\first.txt";
    const std::string second = temp.str() + "\\second.txt";

    std::string error;
    try {
      // The new bytes in two pieces, as the commands hand them over.
      WriteInOrder(
          fs,
          {first, {"new", " 1"}, c.firstExisted ? std::optional<std::string_view>("old 1") : std::nullopt},
          {second, {"new 2"}, "old 2"});
    } catch (const RuntimeError& e) {
      error = e.what();
    }

    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(temp.Has("first.txt") ? temp.Read("first.txt") : "-", c.first) << c.what;
    EXPECT_EQ(temp.Read("second.txt"), c.second) << c.what;
  }
}

}  // namespace
}  // namespace bnx
