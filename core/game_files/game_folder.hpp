#pragma once

#include <string>

#include "core/run/session.hpp"

namespace bnx {

// The per-user entry that remembers the game folder, shared by every installer of this kind.
inline constexpr const char* kSettingsApp = "bnxItemsInstaller";
inline constexpr const char* kSettingsSection = "bnxpath";
inline constexpr const char* kSettingsKey = "1";
inline constexpr const char* kNoRememberedFolder = "0";

// A game folder is present and holds the markers "bg", "sprite" and "data". A pass remembers the
// folder; a failure with `alert` shows "This path is not valid: it is not a folder of Brawlnix.".
bool CheckPath(Session& session, const std::string& path, bool alert);

// The remembered game folder, or "0" when there is none.
std::string RememberedFolder(Session& session);

// First run: empties txtPath, then looks in each default installation folder for "BNX_v1.9",
// "BNX_v1.9c" and its sub-folders in listing order, and puts the first game folder into txtPath.
void DetectGameFolder(Session& session);

}  // namespace bnx
