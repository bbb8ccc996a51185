#pragma once

namespace bnx::win32 {

// Dots per inch of the screen the windows are laid out for (the program declares itself aware of the
// system's setting, so this is the real density, not a virtualised 96).
int ScreenDpi();

// Twips (1440 to the inch) to pixels at `dpi`, rounded to the nearest pixel: 15 twips to a pixel at 96.
int TwipsToPixels(int twips, int dpi);

// Font points to the pixel height GDI asks for (negative: the character height, without leading).
int PointsToFontHeight(double points, int dpi);

}  // namespace bnx::win32
