/*
 * Scales layout twips and font points to pixels by the screen's vertical density, taking 96 when
 * the screen gives no usable value.
 */
#include "ui/win32/dpi.hpp"

#include <cmath>

#include "platform/windows_api.hpp"

namespace bnx::win32 {

int ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int TwipsToPixels(int twips, int dpi) { return ::MulDiv(twips, dpi, 1440); }

// 12 points at 96 dpi give -16.
int PointsToFontHeight(double points, int dpi) { return -static_cast<int>(std::lround(points * dpi / 72.0)); }

}  // namespace bnx::win32
