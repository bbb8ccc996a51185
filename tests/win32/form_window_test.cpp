/*
 * Builds the main and About windows as real Win32 windows and compares them with the layout they
 * are made from. The fixture makes the About window with the main one as its owner, and records
 * the main window's reported clicks and changes in two lists. Tests then read window properties or
 * send the messages that a mouse, keyboard or screen reader would cause, and look at those lists.
 * The last two tests make windows in stages, to show that settings given early survive until the
 * window exists.
 */
#include "ui/win32/form_window.hpp"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <cmath>
#include <utility>

#include "installer_process.hpp"
#include "ui/win32/control_ids.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/link_accessible.hpp"

namespace bnx::win32 {
namespace {

using layout::Kind;

// The window box comes in screen coordinates; mapping it as two points from the desktop to the
// parent gives the coordinates the layout uses.
RECT ClientBoxOf(HWND control) {
  RECT box;
  ::GetWindowRect(control, &box);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

// True when all the given bits are set, which matters for styles made of several bits, such as
// WS_CAPTION.
bool HasStyle(HWND window, LONG_PTR style) {
  return (::GetWindowLongPtrA(window, GWL_STYLE) & style) == style;
}

// Both windows, built in this process from the layout, as the installer builds them.
class FormWindowTest : public ::testing::Test {
 protected:
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  // The order of these members matters: both windows need the instance and the scale, and the
  // About window needs the main window's handle, so main is made first and destroyed last.
  int dpi = ScreenDpi();
  FormWindow main{layout::MainWindow(), instance, nullptr, dpi};
  FormWindow about{layout::AboutWindow(), instance, main.Handle(), dpi};
  std::vector<std::string> clicks, changes;

  void SetUp() override {
    // Only the main window reports here; a test that needs the About window's clicks sets its own
    // handler.
    main.onClick = [this](const std::string& control) { clicks.push_back(control); };
    main.onChange = [this](const std::string& control) { changes.push_back(control); };
  }

  // Scales as the window is expected to. A twip is 1/1440 inch, so 1440 twips are 96 pixels at 96
  // dpi.
  int Px(int twips) const { return TwipsToPixels(twips, dpi); }
};

TEST_F(FormWindowTest, EveryControlSitsInItsTwipBoxScaledToTheScreen) {
  for (const FormWindow* form : {&main, &about}) {
    for (const auto& control : form->Layout().controls) {
      HWND window = form->Control(control.name);
      if (control.hidden) {
        // A hidden control gets no window, and the rest of the loop would need one.
        EXPECT_EQ(window, nullptr) << control.name << " only holds the cursor";
        continue;
      }
      ASSERT_NE(window, nullptr) << control.name;
      EXPECT_EQ(::GetDlgCtrlID(window), ControlId(form->Layout(), control.name)) << control.name;
      const RECT box = ClientBoxOf(window);
      EXPECT_EQ(box.left, Px(control.left)) << control.name;
      EXPECT_EQ(box.top, Px(control.top)) << control.name;
      // The width is scaled by itself, not as the difference of two scaled edges, which rounding
      // could make a pixel different.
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
      // An image shows no text, so it has no font to check.
      if (control.kind == Kind::kImage) continue;
      // A control without a font of its own takes the form's.
      const layout::Font expected = control.font.value_or(form->Layout().font);
      LOGFONTA font{};
      auto handle = reinterpret_cast<HFONT>(::SendMessageA(form->Control(control.name), WM_GETFONT, 0, 0));
      // Fails for a null handle too, which is the answer of a control that was not given a font.
      ASSERT_TRUE(::GetObjectA(handle, sizeof font, &font)) << control.name;
      EXPECT_STREQ(font.lfFaceName, "Arial") << control.name;
      // 177 is HEBREW_CHARSET.
      EXPECT_EQ(font.lfCharSet, 177) << control.name;
      EXPECT_EQ(font.lfWeight, expected.bold ? 700 : 400) << control.name;
      EXPECT_EQ(font.lfUnderline != 0, expected.underline) << control.name;
      EXPECT_FALSE(font.lfItalic) << control.name;
      // A negative height asks for the size of the characters without the inner leading. At 96
      // dpi, 8 points give 8 * 96 / 72 = 10.67, rounded to -11.
      EXPECT_EQ(font.lfHeight, -std::lround(expected.points * dpi / 72.0)) << control.name;
    }
  }
}

TEST_F(FormWindowTest, ControlsHaveTheKindsAndSettingsOfTheLayout) {
  // The styles listed are the least each control must have; further bits do not fail the test.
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
  // A single-line edit box gives this value once its limit is set to 0, which lifts the default
  // limit.
  EXPECT_EQ(::SendMessageA(main.Control("txtPath"), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << "no length limit";
  EXPECT_EQ(testing::TextOf(main.Control("txtDescription")), "<Description>\r\n");
}

TEST_F(FormWindowTest, EscapeClosesTheAboutWindow) {
  bool closed = false;
  // Tells a close by Escape from the guard timer, which merely hides the window.
  about.onClose = [&] { closed = true; };
  // Escape as the keyboard gives it, waiting for the About window's own message loop.
  ::PostMessageA(about.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  // A guard, so that a window that stays does not hang the test: it goes after 5 s all the same.
  ::SetTimer(about.Handle(), 1, 5000,
             [](HWND window, UINT, UINT_PTR, DWORD) { ::ShowWindow(window, SW_HIDE); });
  // Does not return while the window is up, so both the key and the guard timer had to be set up
  // beforehand.
  about.ShowModal();
  ::KillTimer(about.Handle(), 1);
  EXPECT_TRUE(closed) << "Escape did not close the About window";
  EXPECT_FALSE(::IsWindowVisible(about.Handle()));
  // The owner is disabled while a modal window is open, and must take input again afterwards.
  EXPECT_TRUE(::IsWindowEnabled(main.Handle()));
}

TEST_F(FormWindowTest, FramesAreFixedAndTheAboutWindowIsAToolWindowOfTheMainOne) {
  EXPECT_TRUE(HasStyle(main.Handle(), WS_CAPTION | WS_SYSMENU));
  // Each style is tested by itself; joined into one value, they would count as absent as soon as a
  // single one was missing.
  for (LONG_PTR absent : {WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CLIPCHILDREN}) {
    EXPECT_FALSE(HasStyle(main.Handle(), absent)) << absent;
    EXPECT_FALSE(HasStyle(about.Handle(), absent)) << absent;
  }
  EXPECT_EQ(::GetWindowLongPtrA(main.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_NE(::GetWindowLongPtrA(about.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  // Being owned keeps the About window above the main one.
  EXPECT_EQ(::GetWindow(about.Handle(), GW_OWNER), main.Handle());
  EXPECT_FALSE(::IsWindowVisible(main.Handle())) << "shown only after the start-up sequence";
  EXPECT_EQ(testing::TextOf(main.Handle()), "<topic>");
}

// The messages are sent, not posted, so each has been handled when its call returns and the list
// can be compared at once.
TEST_F(FormWindowTest, ClicksOfButtonsAndLinkLabelsAreReportedByName) {
  ::SendMessageA(main.Control("cmdBrowse"), BM_CLICK, 0, 0);
  ::SendMessageA(main.Control("lblAbout2"), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ::SendMessageA(main.Control("lblAbout2"), WM_LBUTTONUP, 0, 0);
  ::SendMessageA(main.Control("cmdUninstall"), BM_CLICK, 0, 0);  // disabled: no click
  // Enter and Escape reach a form as IDOK and IDCANCEL; the forms have no default or cancel button, so
  // away from a button they press nothing.
  ::SetFocus(main.Control("txtPath"));
  ::SendMessageA(main.Handle(), WM_COMMAND, IDOK, 0);
  ::SendMessageA(main.Handle(), WM_COMMAND, IDCANCEL, 0);
  // The disabled button, IDOK and IDCANCEL leave no entry.
  EXPECT_EQ(clicks, (std::vector<std::string>{"cmdBrowse", "lblAbout2"}));
}

TEST_F(FormWindowTest, OnlyTheUsersChangesOfATextBoxAreReported) {
  // The change handler stays silent here, so code that sets the path itself has to run whatever
  // should follow.
  main.SetText("txtPath", "C:\\Games");
  EXPECT_EQ(main.Text("txtPath"), "C:\\Games");
  EXPECT_TRUE(changes.empty()) << "the program's own change is run by the caller";
  // The caret goes behind the 8 characters of the path; typing an x and deleting it makes two
  // changes and restores the text.
  HWND path = main.Control("txtPath");
  ::SendMessageA(path, EM_SETSEL, 8, 8);
  ::SendMessageA(path, WM_CHAR, 'x', 1);
  ::SendMessageA(path, WM_CHAR, '\b', 1);
  EXPECT_EQ(changes, (std::vector<std::string>{"txtPath", "txtPath"}));
  EXPECT_EQ(main.Text("txtPath"), "C:\\Games");
}

TEST_F(FormWindowTest, LinkLabelsShowTheHandOnlyWhileTheirPointerIsCustom) {
  // System cursors are shared, so loading the hand again gives the same handle and comparing
  // handles is enough.
  HCURSOR hand = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
  main.SetLinkCursor(hand);
  // Asks the form which cursor it wants over a label. The cursor is cleared first, so that a hand
  // left by an earlier call is not taken for the answer; a result of 0 means the form left the
  // choice to the system.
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
  // An ordinary label keeps the arrow even while a link shows the hand.
  EXPECT_FALSE(overLabel("lblName"));
  main.SetPointer("lblAbout2", Pointer::kDefault);
  EXPECT_FALSE(overLabel("lblAbout2"));
}

TEST_F(FormWindowTest, LinesRunAcrossInTheWindowTextColourOverTheButtonFace) {
  main.Show();
  // Pixels can be read back only from a window that is shown; the update after this paints it at
  // once instead of waiting for the message queue.
  ASSERT_TRUE(testing::PollUntil([&] { return ::IsWindowVisible(main.Handle()) != 0; }));
  ::UpdateWindow(main.Handle());
  HDC dc = ::GetDC(main.Handle());
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (const auto& line : main.Layout().lines) {
    // The left edge, a point inside and the last pixel of the client area, to show that the line
    // has no gap at either end. One pixel further right would lie outside and give no colour.
    for (int x : {0, Px(2500), Px(main.Layout().clientWidth) - 1}) {
      EXPECT_EQ(::GetPixel(dc, x, Px(line.y)), text) << line.name << " at x " << x;
    }
  }
  // Between the prompt's line and the text box, left of both: the bare form.
  EXPECT_EQ(::GetPixel(dc, 2, Px(4020)), face);
  ::ReleaseDC(main.Handle(), dc);
}

// A key pressed in the form, through the keyboard navigation as the message loop hands it over.
void Press(HWND control, WPARAM key, bool repeat = false) {
  // The low word is the repeat count, 1; bit 30 says the key was already down, which marks a
  // message made by holding it.
  MSG down{control, WM_KEYDOWN, key, repeat ? (1 << 30) | 1 : 1, 0, {}};
  FormWindow::DeliverMessage(down);
  // Bits 30 and 31 are set, as in the message for a released key.
  MSG up{control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), 0, {}};
  FormWindow::DeliverMessage(up);
}

TEST_F(FormWindowTest, LinksAreReachedWithTabAndOpenedByEnterAndSpace) {
  main.Show();
  ASSERT_TRUE(testing::PollUntil([&] { return ::IsWindowVisible(main.Handle()) != 0; }));
  for (const char* name : {"lblAbout", "lblAbout2"})
    EXPECT_TRUE(HasStyle(main.Control(name), WS_TABSTOP)) << name;
  EXPECT_FALSE(HasStyle(main.Control("lblName"), WS_TABSTOP)) << "a label that is only read";
  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_SPACE}}) {
    for (const char* name : {"lblAbout", "lblAbout2"}) {
      ::SetFocus(main.Control(name));
      // Stops if the label did not take the focus, as the key would then prove nothing.
      ASSERT_EQ(::GetFocus(), main.Control(name));
      Press(main.Control(name), key);
      // Two presses go to each link for each key, but the second is marked as a repeat, so 2 keys
      // on 2 links give four clicks and not eight.
      Press(main.Control(name), key, true);  // held down: still one click
    }
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"lblAbout", "lblAbout2", "lblAbout", "lblAbout2"}));
}

TEST_F(FormWindowTest, EnterPressesTheFocusedButtonAndNothingElse) {
  main.Show();
  ASSERT_TRUE(testing::PollUntil([&] { return ::IsWindowVisible(main.Handle()) != 0; }));
  // Two buttons and two text boxes; the boxes can have the focus, but Enter in them must press no
  // button. The uninstall button is left out because it is disabled and cannot take the focus.
  for (const char* name : {"cmdInstall", "cmdBrowse", "txtPath", "txtDescription"}) {
    ::SetFocus(main.Control(name));
    ASSERT_EQ(::GetFocus(), main.Control(name)) << name;
    Press(main.Control(name), VK_RETURN);
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"cmdInstall", "cmdBrowse"}));
}

TEST_F(FormWindowTest, LinksAreLinksToScreenReadersWhoseActionOpensThem) {
  // Sends the About window's clicks to the same list, so one comparison covers the links of both
  // windows.
  about.onClick = [this](const std::string& control) { clicks.push_back(control); };
  const std::vector<std::pair<const FormWindow*, const char*>> links{
      {&main, "lblAbout"}, {&main, "lblAbout2"}, {&about, "lblEmail"}, {&about, "lblWebsite"}};
  VARIANT self;
  self.vt = VT_I4;
  // Asks about the object itself and not about a child of it.
  self.lVal = CHILDID_SELF;
  for (const auto& [form, name] : links) {
    // What WM_GETOBJECT hands to a screen reader, asked for in this process: the system's marshalling
    // in between is Windows' own.
    IAccessible* told = NewLinkAccessible(form->Control(name));
    ASSERT_NE(told, nullptr) << name;
    VARIANT role;
    ASSERT_EQ(told->get_accRole(self, &role), S_OK) << name;
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_LINK) << name;
    VARIANT state;
    ASSERT_EQ(told->get_accState(self, &state), S_OK) << name;
    // The mask leaves out other state bits, such as the one for having the focus, which may differ
    // from run to run.
    EXPECT_EQ(state.lVal & (STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE),
              STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE)
        << name;
    // The caller owns the returned string, so it is copied and then freed; a null one becomes
    // empty.
    BSTR text = nullptr;
    ASSERT_EQ(told->get_accName(self, &text), S_OK) << name;
    const std::wstring wide(text != nullptr ? text : L"");
    ::SysFreeString(text);
    // Narrowing character by character works because the link texts are plain ASCII.
    EXPECT_EQ(std::string(wide.begin(), wide.end()), form->Text(name)) << name;
    BSTR action = nullptr;
    ASSERT_EQ(told->get_accDefaultAction(self, &action), S_OK) << name;
    EXPECT_EQ(std::wstring(action), L"Jump") << name;
    ::SysFreeString(action);
    EXPECT_EQ(told->accDoDefaultAction(self), S_OK) << name;
    // Gives back the reference that NewLinkAccessible handed out.
    told->Release();
  }
  // The action may return before its click has been delivered, so the test waits up to 5 s for all
  // four. The outcome of the wait is not looked at, because the next comparison shows any missing
  // click.
  testing::PollUntil([&] { return clicks.size() == links.size(); }, std::chrono::seconds(5));
  EXPECT_EQ(clicks, (std::vector<std::string>{"lblAbout", "lblAbout2", "lblEmail", "lblWebsite"}));
  // A label that is only read is left to the system's own description.
  EXPECT_EQ(::SendMessageA(main.Control("lblName"), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
}

TEST_F(FormWindowTest, LabelsTooLongEndInAnEllipsisWithTheWholeTextAsTooltip) {
  for (const FormWindow* form : {&main, &about}) {
    for (const auto& control : form->Layout().controls) {
      // Only labels are cut short with an ellipsis.
      if (control.kind != Kind::kLabel) continue;
      EXPECT_TRUE(HasStyle(form->Control(control.name), SS_ENDELLIPSIS)) << control.name;
      // The design-time texts fit, the default author credit among them.
      EXPECT_EQ(form->Tooltip(control.name), "") << control.name;
    }
  }
  // Under 80 characters, the most a tooltip hands back on every version of the common controls.
  const std::string whole = "By " + std::string(60, 'W') + " and friends";
  // The text has 3 + 60 + 12 = 75 characters, many of them wide, so it fits none of these labels.
  for (const char* name : {"lblTopic", "lblName", "lblCreator", "lblAbout"}) {
    main.SetText(name, whole);
    // The tooltip holds the full text when the label cuts it, and is empty otherwise; it must be
    // worked out again on each change of the text.
    EXPECT_EQ(main.Tooltip(name), whole) << name;
    EXPECT_EQ(main.Text(name), whole) << name << ": the text itself is kept whole";
    main.SetText(name, "Kim");
    EXPECT_EQ(main.Tooltip(name), "") << name;
  }
  // Placed wide enough, a text fits again.
  main.SetText("lblAbout", "(C) " + std::string(40, 'W'));
  EXPECT_NE(main.Tooltip("lblAbout"), "");
  // The text is not set again here, so moving or resizing a label must itself check whether the
  // text fits.
  main.Place("lblAbout", 0, 5760, 30000, 255);
  EXPECT_EQ(main.Tooltip("lblAbout"), "");
}

// The installer's start-up leaves the tooltips of the main window and the whole About window until its
// window has been painted: what was set before they were made must hold once they are.
TEST(FormWindowMadeLater, KeepsWhatWasSetBeforeItWasMade) {
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  const int dpi = ScreenDpi();
  FormWindow main{layout::MainWindow(), instance, nullptr, dpi, FormWindow::Making::kTooltipsLater};
  // The main window's handle must already exist here, as it becomes the owner; that is why main
  // puts off its tooltips but not its frame.
  FormWindow about{layout::AboutWindow(), instance, main.Handle(), dpi, FormWindow::Making::kEverythingLater};
  ASSERT_NE(main.Control("lblName"), nullptr) << "the controls are made with the frame";
  EXPECT_EQ(about.Handle(), nullptr);

  // A name cut short before the tooltips exist gets its tooltip when they are made; one that fits none.
  const std::string whole = "By " + std::string(60, 'W') + " and friends";
  // The label is already there and is cut short, but its tooltip has to wait, so the need for one
  // must be found again in Finish.
  main.SetText("lblName", whole);
  main.SetText("lblCreator", "Kim");
  EXPECT_EQ(main.Tooltip("lblName"), "");
  // The pointer is set twice while there is no window, so the last setting must be the one that is
  // kept.
  about.SetPointer("lblEmail", Pointer::kDefault);
  about.SetPointer("lblEmail", Pointer::kCustom);
  about.SetPointer("lblWebsite", Pointer::kCustom);
  EXPECT_EQ(about.PointerOf("lblEmail"), Pointer::kCustom);

  // Makes what was put off; from here on both windows must behave as if made in one go.
  main.Finish();
  about.Finish();
  EXPECT_EQ(main.Tooltip("lblName"), whole);
  EXPECT_EQ(main.Tooltip("lblCreator"), "");
  ASSERT_NE(about.Handle(), nullptr);
  EXPECT_EQ(::GetWindow(about.Handle(), GW_OWNER), main.Handle());
  for (const char* label : {"lblEmail", "lblWebsite"}) {
    // The controls come into being together with the late window, and the pointers set before must
    // still hold.
    EXPECT_NE(about.Control(label), nullptr) << label;
    EXPECT_EQ(about.PointerOf(label), Pointer::kCustom) << label;
  }
  // A later text still fits itself, and a second Finish makes nothing again.
  HWND made = about.Handle();
  main.SetText("lblName", "Kim");
  EXPECT_EQ(main.Tooltip("lblName"), "");
  about.Finish();
  // The same handle shows that the second call did not replace the window.
  EXPECT_EQ(about.Handle(), made);
}

// Finish is not called for the About window here: ShowModal has to make it, apply the pointer set
// earlier, run its loop and leave it hidden.
TEST(FormWindowMadeLater, IsMadeWhenShownModally) {
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  const int dpi = ScreenDpi();
  FormWindow main{layout::MainWindow(), instance, nullptr, dpi};
  FormWindow about{layout::AboutWindow(), instance, main.Handle(), dpi, FormWindow::Making::kEverythingLater};
  about.SetPointer("lblWebsite", Pointer::kCustom);
  main.Show();
  // Closed from inside its own loop, once it shows.
  ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer callback is a plain function and can capture nothing, so it finds the window by its
    // class name.
    HWND shown = ::FindWindowA(WindowClassName(layout::AboutWindow()).c_str(), nullptr);
    // The first ticks may come before the window is made or shown; the timer then stays and tries
    // again 50 ms later. Once the window shows, the timer is ended before the close is posted, so
    // the close is sent once.
    if (shown == nullptr || !::IsWindowVisible(shown)) return;
    ::KillTimer(nullptr, timer);
    ::PostMessageA(shown, WM_CLOSE, 0, 0);
  });
  about.ShowModal();
  // Closing hides the window but does not destroy it, so its handle, controls and pointers can
  // still be read.
  ASSERT_NE(about.Handle(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(about.Handle()));
  EXPECT_EQ(about.PointerOf("lblWebsite"), Pointer::kCustom);
  EXPECT_NE(about.Control("lblEmail"), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(main.Handle())) << "the owner is given back its input";
}

}  // namespace
}  // namespace bnx::win32
