/*
 * Returns the version text set at build time as a string.
 */
#include "core/window/version.hpp"

#include "implementation_settings.hpp"

namespace bnx {

std::string ProgramVersion() { return BNX_VERSION_TEXT; }

}  // namespace bnx
