#pragma once

#include "platform/windows_api.hpp"

namespace bnx::win32 {

// Answers WM_GETOBJECT for a link label: the system's own description of the static control, told
// to screen readers as a focusable link whose default action ("Jump") clicks it. Returns 0 for objects
// other than the control's client.
LRESULT LinkAccessibleObject(HWND label, WPARAM w, LPARAM l);

}  // namespace bnx::win32
