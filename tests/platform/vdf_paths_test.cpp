/*
 * Runs VdfPathValues over a table of small texts and compares what comes back. A well-formed text
 * gives the value of each key that reads "path" in whatever letter case, at whatever depth, in the
 * order of the text. A malformed text gives no list at all, which is a different result from the
 * empty list of a text without paths.
 */
#include "platform/vdf_paths.hpp"

#include <gtest/gtest.h>

namespace bnx {
namespace {

using Paths = std::optional<std::vector<std::string>>;

TEST(VdfPathValues, ReadsEveryPathKeyOfAWellFormedText) {
  struct Case {
    const char* what;
    // The escapes row is a raw string, so the parser meets the backslashes themselves: /x\\y\"z
    // has to come back as /x\y"z.
    std::string text;
    // nullopt means the text is malformed, even when a whole path came before the fault: the open
    // block row has a complete "/x" and still expects no list.
    Paths expected;
  } cases[] = {
      {"libraryfolders.vdf as Steam writes it",
       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/share/Steam\"\n"
       "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1130498\"\n\t\t}\n\t}\n"
       "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/Steam Library\"\n\t}\n}\n",
       std::vector<std::string>{"/home/p/.local/share/Steam", "/mnt/games/Steam Library"}},
      {"escapes", R"("a" { "path" "/x\\y\"z" })", std::vector<std::string>{"/x\\y\"z"}},
      {"a key named otherwise in another case",
       "\"a\" { \"PATH\" \"/one\" \"paths\" \"/no\" \"mypath\" \"/no\" \"Path\" \"/two\" }",
       std::vector<std::string>{"/one", "/two"}},
      {"a path that is a block, not a value", "\"path\" { \"path\" \"/inner\" }",
       std::vector<std::string>{"/inner"}},
      {"comments, conditions, bare words, CR LF and a byte order mark",
       "\xEF\xBB\xBF// made by hand\r\nlibraryfolders\r\n{ // the list\r\n path /bare [$LINUX]\r\n"
       " \"path\" \"/quoted\" [!$WIN32]\r\n}\r\n",
       std::vector<std::string>{"/bare", "/quoted"}},
      {"a value with braces and slashes inside quotes", R"("k" { "path" "/a{b}//c" })",
       std::vector<std::string>{"/a{b}//c"}},
      {"an empty text", "", std::vector<std::string>{}},
      {"no path at all", "\"libraryfolders\" { \"contentstatsid\" \"-1\" }", std::vector<std::string>{}},
      {"an open quote", "\"libraryfolders\" { \"path\" \"/home", std::nullopt},
      {"an open block", "\"libraryfolders\" { \"0\" { \"path\" \"/x\" }", std::nullopt},
      {"a closing brace too many", "\"a\" { \"path\" \"/x\" } }", std::nullopt},
      {"a key without a value", "\"a\" { \"path\" }", std::nullopt},
      {"a key at the end", "\"a\" { } \"b\"", std::nullopt},
      {"a block without a key", "{ \"path\" \"/x\" }", std::nullopt},
      {"an open condition", "\"a\" \"b\" [$LINUX", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VdfPathValues(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace bnx
