#pragma once

#include <string>
#include <string_view>

#include "core/window_ops.hpp"

// The names of the windows' controls as constants, so that a mistyped name does not compile. Each names
// its window too: the two windows have controls of the same name (Label1).
namespace bnx::layout {

enum class FormId { kMain /* frmMain */, kAbout /* frmAbout */ };

struct ControlName {
  FormId form;
  const char* text;  // the control's name in its window's layout

  // The front-ends find a control by its text.
  operator std::string() const { return text; }
  friend constexpr bool operator==(ControlName a, ControlName b) {
    return a.form == b.form && std::string_view(a.text) == b.text;
  }
};

// frmMain
inline constexpr ControlName kTopicLabel{FormId::kMain, "lblTopic"};
inline constexpr ControlName kAboutLink{FormId::kMain, "lblAbout2"};
inline constexpr ControlName kPicture{FormId::kMain, "imgPicture"};
inline constexpr ControlName kHandPicture{FormId::kMain, "picHand"};
inline constexpr ControlName kNameLabel{FormId::kMain, "lblName"};
inline constexpr ControlName kCreatorLabel{FormId::kMain, "lblCreator"};
inline constexpr ControlName kDescriptionBox{FormId::kMain, "txtDescription"};
inline constexpr ControlName kFolderPrompt{FormId::kMain, "Label1"};
inline constexpr ControlName kPathBox{FormId::kMain, "txtPath"};
inline constexpr ControlName kBrowseButton{FormId::kMain, "cmdBrowse"};
inline constexpr ControlName kInstallButton{FormId::kMain, "cmdInstall"};
inline constexpr ControlName kUninstallButton{FormId::kMain, "cmdUninstall"};
inline constexpr ControlName kCreditLink{FormId::kMain, "lblAbout"};

// frmAbout
inline constexpr ControlName kProgramIcon{FormId::kAbout, "Image1"};
inline constexpr ControlName kProgramTitle{FormId::kAbout, "Label1"};
inline constexpr ControlName kAuthorLabel{FormId::kAbout, "Label2"};
inline constexpr ControlName kEmailPrompt{FormId::kAbout, "Label3"};
inline constexpr ControlName kEmailLink{FormId::kAbout, "lblEmail"};
inline constexpr ControlName kSitePrompt{FormId::kAbout, "Label5"};
inline constexpr ControlName kWebsiteLink{FormId::kAbout, "lblWebsite"};

// The control behind each link label that the core names.
constexpr ControlName LinkControl(LinkLabel label) {
  switch (label) {
    case LinkLabel::kCredit:
      return kCreditLink;
    case LinkLabel::kAbout:
      return kAboutLink;
    case LinkLabel::kEmail:
      return kEmailLink;
    case LinkLabel::kWebsite:
      return kWebsiteLink;
  }
  return kCreditLink;  // unreachable: every label is named above
}

}  // namespace bnx::layout
