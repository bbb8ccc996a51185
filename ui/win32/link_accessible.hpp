#pragma once

#include "platform/windows_api.hpp"
// After <windows.h>, which it needs.
#include <oleacc.h>

namespace bnx::win32 {

// Answers WM_GETOBJECT for a link label: to screen readers it is a focusable link, named by its text,
// whose default action ("Jump") clicks it. Returns 0 for objects other than the control's client.
LRESULT LinkAccessibleObject(HWND label, WPARAM w, LPARAM l);

// The object itself, with one reference for the caller.
IAccessible* NewLinkAccessible(HWND label);

}  // namespace bnx::win32
