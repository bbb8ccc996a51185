// The launchers whose prefixes are simply the folders of one folder.
#include "platform/launcher_prefixes.hpp"

namespace bnx {

void AddBottlesPrefixes(const LauncherHome& home, WinePrefixList& prefixes) {
  prefixes.AddEachIn(home.dataHome + "/bottles/bottles");
  prefixes.AddEachIn(home.home + "/.var/app/com.usebottles.bottles/data/bottles/bottles");
}

void AddPlayOnLinuxAndCrossOverPrefixes(const LauncherHome& home, WinePrefixList& prefixes) {
  prefixes.AddEachIn(home.home + "/.PlayOnLinux/wineprefix");
  prefixes.AddEachIn(home.home + "/.cxoffice");
}

}  // namespace bnx
