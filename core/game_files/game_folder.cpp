#include "core/game_files/game_folder.hpp"

#include "core/errors.hpp"

namespace bnx {
namespace {

constexpr const char* kMarkers[] = {"\\bg", "\\sprite", "\\data"};
constexpr const char* kNamedCandidates[] = {"BNX_v1.9", "BNX_v1.9c"};

}  // namespace

bool CheckPath(Session& session, const std::string& path, bool alert) {
  bool valid = session.fs.Exists(path);
  if (valid) {
    // Every marker is probed, even after one is missing. Nothing but the number of probes depends on
    // it, as a probe changes nothing: the folder is no game folder once any marker is missing.
    for (const char* marker : kMarkers) {
      if (!session.fs.Exists(path + marker)) valid = false;
    }
  }
  if (!valid) {
    if (alert) {
      session.window.MessageBox("This path is not valid: it is not a folder of Brawlnix.", kMsgCritical,
                                kErrorTitle);
    }
    return false;
  }
  // Written at every pass, also when unchanged: every installer of this kind shares the entry, so the
  // folder that passed last, in whichever of them, is the one the next installer opens on. Remembering
  // it only spares the player typing it again, so a setting that cannot be saved (a settings file made
  // by another user) stops nothing.
  try {
    session.settings.Set(kSettingsApp, kSettingsSection, kSettingsKey, path);
  } catch (const RuntimeError&) {
  }
  return true;
}

std::string RememberedFolder(Session& session) {
  return session.settings.Get(kSettingsApp, kSettingsSection, kSettingsKey, kNoRememberedFolder);
}

void DetectGameFolder(Session& session) {
  FileSystem& fs = session.fs;
  session.window.SetPath("");
  for (const std::string& root : session.defaultGameRoots) {
    if (!fs.Exists(root) || !fs.IsFolder(root)) continue;
    for (const char* candidate : kNamedCandidates) {
      const std::string path = root + candidate;
      if (CheckPath(session, path, false)) {
        session.window.SetPath(path);
        return;
      }
    }
    // The root's entries are listed once, before the walk, so the probes of CheckPath cannot change what
    // is walked. The named candidates are not left out: they come round again here and fail again, which
    // changes nothing.
    for (const std::string& name : fs.ListEntries(root)) {
      if (name == "." || name == "..") continue;
      const std::string path = root + name;
      if (!fs.IsFolder(path)) continue;
      if (CheckPath(session, path, false)) {
        session.window.SetPath(path);
        return;
      }
    }
  }
}

}  // namespace bnx
