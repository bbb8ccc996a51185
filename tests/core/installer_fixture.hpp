#pragma once

#include <string>

#include "core/session.hpp"
#include "memory_settings.hpp"
#include "native_file_system.hpp"
#include "recording_window.hpp"
#include "temp_folder.hpp"

namespace bnx::testing {

// A package folder and a game folder on real temporary folders, with a session over them.
struct InstallerFixture {
  TempFolder program;  // holds the package folder Files
  TempFolder game;
  NativeFileSystem fs;
  RecordingWindow window;
  MemorySettings settings;
  Session session{window, fs, settings, {}, program.str() + "\\Files", program.str() + "\\Files\\Config.dat"};

  // Writes a file of the package folder.
  void Package(const std::string& relative, const std::string& bytes) const {
    program.Write("Files/" + relative, bytes);
  }
};

}  // namespace bnx::testing
