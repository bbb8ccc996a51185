#pragma once

// The two places of the main window that the start-up sequence sets again, in twips: the credit label
// lblAbout, whose text and box it restores to guard the credit line, and the window's outer size. The
// core owns them because it restores them; the window's layout (ui/layout.cpp) is built from them too.
namespace bnx {

struct TwipsBox {
  int left, top, width, height;
};

inline constexpr TwipsBox kCreditBox{0, 5760, 5055, 255};  // lblAbout

inline constexpr int kMainOuterWidth = 5100;
inline constexpr int kMainOuterHeight = 6480;

}  // namespace bnx
