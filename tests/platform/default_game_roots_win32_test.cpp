#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/default_game_roots.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

std::string Lower(std::string text) {
  ::CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

TEST(DefaultGameRoots, StartsWithTheGamesOwnFolderThenThe32BitProgramFolder) {
  const auto roots = DefaultGameRoots();
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(roots.front(), "C:\\Program Files\\Brawlnix\\");
  for (const auto& root : roots) EXPECT_EQ(root.back(), '\\') << root;

  // Under 64-bit Windows (and Wine) the 32-bit program folder is a second place to look.
  const char* x86 = std::getenv("ProgramFiles(x86)");
  ASSERT_NE(x86, nullptr);
  const std::string expected = std::string(x86) + "\\Brawlnix\\";
  if (Lower(expected) == Lower(roots.front())) {
    EXPECT_EQ(roots.size(), 1u);
  } else {
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(Lower(roots[1]), Lower(expected));
  }
}

}  // namespace
}  // namespace bnx
