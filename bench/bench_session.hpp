#pragma once

#include <filesystem>
#include <string>

#include "core/run/session.hpp"
#include "headless_window.hpp"
#include "null_settings.hpp"
#include "platform/file_system_posix.hpp"

namespace bnx::bench {

// One run of the installer on a game folder and a package folder, as the program sets it up, with the
// headless window in place of the real one.
struct BenchSession {
  HeadlessWindow window;
  PosixFileSystem fs;
  NullSettings settings;
  Session session{window, fs, settings, {}, {}, {}};

  explicit BenchSession(const std::filesystem::path& gameFolder,
                        const std::filesystem::path& filesFolder = {}) {
    window.SetPath(gameFolder.string());
    session.filesPath = filesFolder.string();
    session.configPath = session.filesPath + "\\Config.dat";
  }
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;
};

}  // namespace bnx::bench
