#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "temp_folder.hpp"

namespace bnx::testing {

// The marker folders of a game folder. The last one also holds the table and the ledger: the installer
// names it Data, the game folder check data, and the file layer finds either spelling.
inline constexpr const char* kGameMarkers[] = {"bg", "sprite", "Data"};

// Makes `folder` (and the folders above it) a game folder, with the table Data\Data.txt when one is
// given.
inline void MakeGameFolder(const std::filesystem::path& folder,
                           std::optional<std::string_view> table = std::nullopt) {
  for (const char* marker : kGameMarkers) std::filesystem::create_directories(folder / marker);
  if (table) WriteBytes(folder / "Data" / "Data.txt", *table);
}

}  // namespace bnx::testing
