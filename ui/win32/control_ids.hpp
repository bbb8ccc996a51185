#pragma once

#include <string>

#include "ui/layout.hpp"

// How the native windows name their parts, so that a test (or a screen reader's user) can find them:
// each form is a window class of its own, and each control's id follows from its place in the layout.
namespace bnx::win32 {

// Ids start above those a dialog manager gives meaning to (IDOK, IDCANCEL, ...).
inline constexpr int kFirstControlId = 100;

inline int ControlId(const layout::Form& form, const std::string& control) {
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    if (control == form.controls[i].name) return kFirstControlId + static_cast<int>(i);
  }
  return 0;
}

inline std::string WindowClassName(const layout::Form& form) {
  return std::string("BnxItemsInstaller.") + form.name;
}

}  // namespace bnx::win32
