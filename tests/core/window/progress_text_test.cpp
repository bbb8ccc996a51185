/*
 * Checks the progress line, the per-mille bar value and the window title against fixed texts,
 * sending each row of the table through both ProgressText and ProgressPermille.
 */
#include "core/window/progress_text.hpp"

#include <gtest/gtest.h>

#include "core/run/action.hpp"

namespace bnx {
namespace {

TEST(ProgressText, FilesGroupedBytesAsAPlayerReadsThem) {
  struct Case {
    CommandProgress progress;
    const char* text;
    int permille;
  };
  // Where there are bytes to copy, they lead the bar and not the files: 52,428,800 of 209,715,200
  // gives 250, and 1536 of 3072 gives 500 although 2 of 3 files are done. Less than one part in a
  // thousand shows as 0.
  const Case cases[] = {
      {{kActionInstall, 0, 1, 0, 0, true}, "0 of 1 file", 0},
      {{kActionInstall, 1, 1, 1, 1, false}, "1 of 1 file, 1 byte of 1 byte", 1000},
      {{kActionInstall, 1234, 4000, 52428800, 209715200, true},
       "1,234 of 4,000 files, 50.0 MB of 200.0 MB",
       250},
      {{kActionInstall, 999, 1000000, 1023, 104857600, true},
       "999 of 1,000,000 files, 1023 bytes of 100.0 MB",
       0},
      {{kActionInstall, 2, 3, 1536, 3072, true}, "2 of 3 files, 1.5 KB of 3.0 KB", 500},
      // No bytes to copy: the bar goes by the files, and stands full once the command is past return.
      {{kActionUninstall, 3, 4, 0, 0, true}, "3 of 4 files", 750},
      {{kActionUninstall, 0, 0, 0, 0, false}, "0 of 0 files", 1000},
      {{kActionUninstall, 0, 0, 0, 0, true}, "0 of 0 files", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(c.progress), c.text);
    EXPECT_EQ(ProgressPermille(c.progress), c.permille) << c.text;
  }
  EXPECT_EQ(ProgressTitle(kActionInstall, "Kim"), "Installing 'Kim'");
  EXPECT_EQ(ProgressTitle(kActionUninstall, "Kim"), "Uninstalling 'Kim'");
}

}  // namespace
}  // namespace bnx
