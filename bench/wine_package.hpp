#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bnx::bench {

// A fresh Wine prefix, and beside it a program folder that holds `exe` as Install.exe with the copy
// package of 2,000 files (100 MB at x1) as its Files: what the cases under Wine run against.
struct WinePackage {
  std::filesystem::path root;     // holds the prefix ("wine") and the program folder ("program")
  std::filesystem::path program;  // Install.exe and the package Files beside it
  std::filesystem::path game;     // where the first run finds the game in the prefix's drive C:
  std::vector<std::string> env;   // the environment of every Wine program on the prefix
  std::string wine, wineserver;
};

// Made in a fresh folder named `folder`; raises std::runtime_error when the prefix cannot be made.
WinePackage MakeWinePackage(const std::string& folder, const std::filesystem::path& exe);

}  // namespace bnx::bench
