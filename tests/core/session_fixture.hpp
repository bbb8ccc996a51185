#pragma once

#include <string>
#include <string_view>

#include "core/session.hpp"
#include "core/window_events.hpp"
#include "memory_settings.hpp"
#include "native_file_system.hpp"
#include "recording_window.hpp"
#include "temp_folder.hpp"

namespace bnx::testing {

// One run of the installer on a fresh temporary folder, with a recording window whose txtPath change
// runs the installed check as the real window does.
struct SessionFixture {
  TempFolder temp;
  RecordingWindow window;
  NativeFileSystem fs;
  MemorySettings settings;
  Session session{window, fs, settings, {}, {}, {}};

  SessionFixture() {
    window.onPathChanged = [this] { OnPathChanged(session); };
  }

  // A path below the temporary folder as the installer writes it, joined with "\".
  std::string At(std::string_view relative = {}) const {
    std::string path = temp.str();
    if (!relative.empty()) path.append("\\").append(relative);
    return path;
  }

  // A folder holding the three markers of a game folder.
  void MakeGameFolder(const std::string& relative) const {
    for (const char* marker : {"bg", "sprite", "data"}) temp.MakeFolder(relative + "/" + marker);
  }

  std::string Remembered() { return settings.Get("bnxItemsInstaller", "bnxpath", "1", "(none)"); }
};

}  // namespace bnx::testing
