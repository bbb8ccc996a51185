#pragma once

#include "platform/windows_api.hpp"

// The painting and measuring a form's controls need outside the form's own paint message.
namespace bnx::win32 {

// A transparent label draws no background of its own: its parent repaints what lies under it first.
void RepaintUnder(HWND control);
// The width of a control's text in its own font, in pixels.
int TextWidth(HWND control);
// The dotted focus frame around a focused link's text, as buttons show theirs.
void DrawFocusFrame(HWND label);

}  // namespace bnx::win32
