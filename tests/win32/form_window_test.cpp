#include "ui/win32/form_window.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "installer_process.hpp"
#include "ui/win32/control_ids.hpp"
#include "ui/win32/dpi.hpp"

namespace bnx::win32 {
namespace {

using layout::Kind;

RECT ClientBoxOf(HWND control) {
  RECT box;
  ::GetWindowRect(control, &box);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

bool HasStyle(HWND window, LONG_PTR style) {
  return (::GetWindowLongPtrA(window, GWL_STYLE) & style) == style;
}

// Both windows, built in this process from the layout, as the installer builds them.
class FormWindowTest : public ::testing::Test {
 protected:
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  int dpi = ScreenDpi();
  FormWindow main{layout::MainWindow(), instance, nullptr, dpi};
  FormWindow about{layout::AboutWindow(), instance, main.Handle(), dpi};
  std::vector<std::string> clicks, changes;

  void SetUp() override {
    main.onClick = [this](const std::string& control) { clicks.push_back(control); };
    main.onChange = [this](const std::string& control) { changes.push_back(control); };
  }

  int Px(int twips) const { return TwipsToPixels(twips, dpi); }
};

TEST_F(FormWindowTest, EveryControlSitsInItsTwipBoxScaledToTheScreen) {
  for (const FormWindow* form : {&main, &about}) {
    for (const auto& control : form->Layout().controls) {
      HWND window = form->Control(control.name);
      if (control.hidden) {
        EXPECT_EQ(window, nullptr) << control.name << " only holds the cursor";
        continue;
      }
      ASSERT_NE(window, nullptr) << control.name;
      EXPECT_EQ(::GetDlgCtrlID(window), ControlId(form->Layout(), control.name)) << control.name;
      const RECT box = ClientBoxOf(window);
      EXPECT_EQ(box.left, Px(control.left)) << control.name;
      EXPECT_EQ(box.top, Px(control.top)) << control.name;
      EXPECT_EQ(box.right - box.left, Px(control.width)) << control.name;
      EXPECT_EQ(box.bottom - box.top, Px(control.height)) << control.name;
    }
    RECT client;
    ::GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, Px(form->Layout().clientWidth)) << form->Layout().name;
    EXPECT_EQ(client.bottom, Px(form->Layout().clientHeight)) << form->Layout().name;
  }
}

TEST_F(FormWindowTest, FontsAreArialHebrewInTheLayoutsSizeAndWeight) {
  for (const FormWindow* form : {&main, &about}) {
    for (const auto& control : form->Layout().controls) {
      if (control.kind == Kind::kImage) continue;
      const layout::Font expected = control.font.value_or(form->Layout().font);
      LOGFONTA font{};
      auto handle = reinterpret_cast<HFONT>(::SendMessageA(form->Control(control.name), WM_GETFONT, 0, 0));
      ASSERT_TRUE(::GetObjectA(handle, sizeof font, &font)) << control.name;
      EXPECT_STREQ(font.lfFaceName, "Arial") << control.name;
      EXPECT_EQ(font.lfCharSet, 177) << control.name;
      EXPECT_EQ(font.lfWeight, expected.bold ? 700 : 400) << control.name;
      EXPECT_EQ(font.lfUnderline != 0, expected.underline) << control.name;
      EXPECT_FALSE(font.lfItalic) << control.name;
      EXPECT_EQ(font.lfHeight, -std::lround(expected.points * dpi / 72.0)) << control.name;
    }
  }
}

TEST_F(FormWindowTest, ControlsHaveTheKindsAndSettingsOfTheLayout) {
  const struct {
    const char* name;
    const char* windowClass;
    LONG_PTR style;
  } cases[] = {
      {"lblTopic", "Static", SS_CENTER | SS_NOPREFIX},
      {"lblAbout2", "Static", SS_CENTER | SS_NOTIFY},
      {"lblAbout", "Static", SS_CENTER | SS_NOTIFY},
      {"txtDescription", "Edit", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP},
      {"txtPath", "Edit", ES_AUTOHSCROLL | WS_TABSTOP},
      {"cmdInstall", "Button", WS_TABSTOP},
      {"cmdUninstall", "Button", WS_TABSTOP | WS_DISABLED},
  };
  for (const auto& c : cases) {
    HWND control = main.Control(c.name);
    char windowClass[64] = {};
    ::GetClassNameA(control, windowClass, sizeof windowClass);
    EXPECT_STREQ(windowClass, c.windowClass) << c.name;
    EXPECT_TRUE(HasStyle(control, c.style)) << c.name;
  }
  EXPECT_FALSE(HasStyle(main.Control("lblName"), SS_NOTIFY))
      << "a label without a handler lets clicks through";
  EXPECT_FALSE(HasStyle(main.Control("txtPath"), ES_READONLY));
  EXPECT_EQ(::SendMessageA(main.Control("txtPath"), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << "no length limit";
  EXPECT_EQ(testing::TextOf(main.Control("txtDescription")), "<Description>\r\n");
}

TEST_F(FormWindowTest, FramesAreFixedAndTheAboutWindowIsAToolWindowOfTheMainOne) {
  EXPECT_TRUE(HasStyle(main.Handle(), WS_CAPTION | WS_SYSMENU));
  for (LONG_PTR absent : {WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CLIPCHILDREN}) {
    EXPECT_FALSE(HasStyle(main.Handle(), absent)) << absent;
    EXPECT_FALSE(HasStyle(about.Handle(), absent)) << absent;
  }
  EXPECT_EQ(::GetWindowLongPtrA(main.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_NE(::GetWindowLongPtrA(about.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_EQ(::GetWindow(about.Handle(), GW_OWNER), main.Handle());
  EXPECT_FALSE(::IsWindowVisible(main.Handle())) << "shown only after the start-up sequence";
  EXPECT_EQ(testing::TextOf(main.Handle()), "<topic>");
}

TEST_F(FormWindowTest, ClicksOfButtonsAndLinkLabelsAreReportedByName) {
  ::SendMessageA(main.Control("cmdBrowse"), BM_CLICK, 0, 0);
  ::SendMessageA(main.Control("lblAbout2"), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ::SendMessageA(main.Control("lblAbout2"), WM_LBUTTONUP, 0, 0);
  ::SendMessageA(main.Control("cmdUninstall"), BM_CLICK, 0, 0);  // disabled: no click
  // Enter and Escape reach a form as IDOK and IDCANCEL; the forms have no default or cancel button.
  ::SendMessageA(main.Handle(), WM_COMMAND, IDOK, 0);
  ::SendMessageA(main.Handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(clicks, (std::vector<std::string>{"cmdBrowse", "lblAbout2"}));
}

TEST_F(FormWindowTest, OnlyTheUsersChangesOfATextBoxAreReported) {
  main.SetText("txtPath", "C:\\Games");
  EXPECT_EQ(main.Text("txtPath"), "C:\\Games");
  EXPECT_TRUE(changes.empty()) << "the program's own change is run by the caller";
  HWND path = main.Control("txtPath");
  ::SendMessageA(path, EM_SETSEL, 8, 8);
  ::SendMessageA(path, WM_CHAR, 'x', 1);
  ::SendMessageA(path, WM_CHAR, '\b', 1);
  EXPECT_EQ(changes, (std::vector<std::string>{"txtPath", "txtPath"}));
  EXPECT_EQ(main.Text("txtPath"), "C:\\Games");
}

TEST_F(FormWindowTest, LinkLabelsShowTheHandOnlyWhileTheirPointerIsCustom) {
  HCURSOR hand = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
  main.SetLinkCursor(hand);
  auto overLabel = [&](const char* name) {
    ::SetCursor(nullptr);
    const LRESULT handled =
        ::SendMessageA(main.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(main.Control(name)),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return handled != 0 && ::GetCursor() == hand;
  };
  EXPECT_FALSE(overLabel("lblAbout2")) << "the arrow until the start-up gives the hand";
  main.SetPointer("lblAbout2", Pointer::kCustom);
  EXPECT_TRUE(overLabel("lblAbout2"));
  EXPECT_FALSE(overLabel("lblName"));
  main.SetPointer("lblAbout2", Pointer::kDefault);
  EXPECT_FALSE(overLabel("lblAbout2"));
}

TEST_F(FormWindowTest, LinesRunAcrossInTheWindowTextColourOverTheButtonFace) {
  main.Show();
  ASSERT_TRUE(testing::PollUntil([&] { return ::IsWindowVisible(main.Handle()) != 0; }));
  ::UpdateWindow(main.Handle());
  HDC dc = ::GetDC(main.Handle());
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (const auto& line : main.Layout().lines) {
    for (int x : {0, Px(2500), Px(main.Layout().clientWidth) - 1}) {
      EXPECT_EQ(::GetPixel(dc, x, Px(line.y)), text) << line.name << " at x " << x;
    }
  }
  // Between the prompt's line and the text box, left of both: the bare form.
  EXPECT_EQ(::GetPixel(dc, 2, Px(4020)), face);
  ::ReleaseDC(main.Handle(), dc);
}

}  // namespace
}  // namespace bnx::win32
