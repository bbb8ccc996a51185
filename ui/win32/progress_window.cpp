/*
 * Shows a command's progress in a small window and on its owner's task-bar button. Begin makes the
 * window if needed, resets the state and starts a timer; the window stays hidden until that timer
 * reaches Appear, so a command that ends sooner is never shown. Show fills the controls even while
 * hidden and keeps the report in last_, from which Appear starts the task-bar progress. Once End
 * has cleared running_, later updates, a late timer message and cancel requests do nothing.
 */
#include "ui/win32/progress_window.hpp"

#include "core/window/progress_text.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/ole_once.hpp"
// After <windows.h>, which they need.
#include <commctrl.h>
#include <shobjidl.h>

namespace bnx::win32 {
namespace {

constexpr const char* kClassName = "BnxProgress";
constexpr UINT_PTR kDelayTimer = 1;
// Equal to IDCANCEL, the id IsDialogMessage sends for Escape, so in a loop that uses it the key
// and the button arrive as the same command.
constexpr int kCancelId = 2;

// Twips of the window's parts, as the main window's are given.
constexpr int kMargin = 180, kWidth = 5400, kTextHeight = 300, kBarHeight = 300, kButtonWidth = 1200,
              kButtonHeight = 360, kGap = 120;

}  // namespace

void ProgressWindow::Make() {
  if (window_ != nullptr) return;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  WNDCLASSEXA type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = &Procedure;
  type.hInstance = instance_;
  type.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = kClassName;
  ::RegisterClassExA(&type);

  const auto px = [this](int twips) { return TwipsToPixels(twips, dpi_); };
  // The client area: 2 * 180 + 5400 = 5760 twips wide and 1560 high, or 384 x 104 pixels at 96
  // dpi. Adding the frame can make left and top negative, so the size below is taken from
  // differences.
  RECT frame{0, 0, px(2 * kMargin + kWidth),
             px(2 * kMargin + kTextHeight + kGap + kBarHeight + kGap + kButtonHeight)};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  // Created without WS_VISIBLE, and where it lands does not matter: Appear centres it. The last
  // argument hands this object to WM_NCCREATE.
  window_ =
      ::CreateWindowExA(WS_EX_DLGMODALFRAME, kClassName, "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                        frame.right - frame.left, frame.bottom - frame.top, owner_, nullptr, instance_, this);
  const HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  int top = px(kMargin);
  text_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, px(kMargin), top,
                            px(kWidth), px(kTextHeight), window_, nullptr, instance_, nullptr);
  top += px(kTextHeight + kGap);
  // Its range is set to 0 to 1000 to match ProgressPermille; the control's own default ends at
  // 100.
  bar_ = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, px(kMargin), top, px(kWidth),
                           px(kBarHeight), window_, nullptr, instance_, nullptr);
  ::SendMessageA(bar_, PBM_SETRANGE32, 0, 1000);
  top += px(kBarHeight + kGap);
  cancel_ = ::CreateWindowExA(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                              px(kMargin + kWidth - kButtonWidth), top, px(kButtonWidth), px(kButtonHeight),
                              window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)), instance_,
                              nullptr);
  for (HWND part : {text_, cancel_}) ::SendMessageA(part, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

ProgressWindow::~ProgressWindow() {
  if (taskBar_ != nullptr) taskBar_->Release();
  // This destroys the child controls too. Its messages still reach Handle, so it must happen while
  // the members are alive.
  if (window_ != nullptr) ::DestroyWindow(window_);
}

std::string ProgressWindow::Title() const { return ProgressTitle(last_.action, name_); }

void ProgressWindow::Begin(int action, const std::string& name) {
  Make();
  name_ = name;
  // Clears the previous command's report, so that the first Show starts from fresh progress with
  // only the action set.
  last_ = CommandProgress{};
  last_.action = action;
  running_ = true;
  Show(last_);
  ::SetTimer(window_, kDelayTimer, kProgressDelayMs, nullptr);
}

void ProgressWindow::Update(const CommandProgress& progress) {
  if (running_) Show(progress);
}

void ProgressWindow::Show(const CommandProgress& progress) {
  // Stored before the title is set, because Title reads the action from last_; each report must
  // therefore carry its action.
  last_ = progress;
  ::SetWindowTextA(window_, Title().c_str());
  ::SetWindowTextA(text_, ProgressText(progress).c_str());
  ::SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(ProgressPermille(progress)), 0);
  ::EnableWindow(cancel_, progress.cancellable ? TRUE : FALSE);
  // While the window waits for its delay the task bar is left alone too; Appear makes up for it.
  if (Visible()) ShowOnTaskBar(progress);
}

void ProgressWindow::ShowOnTaskBar(const CommandProgress& progress) {
  if (taskBar_ == nullptr) {
    // The task bar's own object, through OLE, which waits for the first command that needs it.
    InitializeOleOnce();
    if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                  reinterpret_cast<void**>(&taskBar_))) ||
        taskBar_ == nullptr || FAILED(taskBar_->HrInit())) {
      // The object may exist although HrInit failed, so it is released here. With the pointer null
      // again, the next progress tries anew.
      if (taskBar_ != nullptr) taskBar_->Release();
      taskBar_ = nullptr;
      return;  // a system without it: the window alone shows the progress
    }
  }
  taskBar_->SetProgressState(owner_, TBPF_NORMAL);
  taskBar_->SetProgressValue(owner_, static_cast<ULONGLONG>(ProgressPermille(progress)), 1000);
}

void ProgressWindow::Appear() {
  ::KillTimer(window_, kDelayTimer);
  // KillTimer does not remove a WM_TIMER already queued, so one can still arrive after End.
  if (!running_) return;
  RECT owner{}, mine{};
  ::GetWindowRect(owner_, &owner);
  ::GetWindowRect(window_, &mine);
  // Centres the window on its owner: for an owner from 100 to 900 and a width of 400, left is (100
  // + 900 - 400) / 2 = 300, with 200 free on both sides. It is shown without being activated, so
  // the focus stays where it was.
  const int width = mine.right - mine.left, height = mine.bottom - mine.top;
  ::SetWindowPos(window_, nullptr, (owner.left + owner.right - width) / 2,
                 (owner.top + owner.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(window_, SW_SHOWNA);
  ShowOnTaskBar(last_);
}

void ProgressWindow::End() {
  running_ = false;
  if (window_ == nullptr) return;
  ::KillTimer(window_, kDelayTimer);
  ::ShowWindow(window_, SW_HIDE);
  if (taskBar_ != nullptr) taskBar_->SetProgressState(owner_, TBPF_NOPROGRESS);
}

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ProgressWindow*>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // CreateWindowExA has not returned yet, but Handle already needs window_ for DefWindowProcA.
    self->window_ = window;
  }
  auto* self = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object and get the
  // default handling.
  return self != nullptr ? self->Handle(message, w, l) : ::DefWindowProcA(window, message, w, l);
}

LRESULT ProgressWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_TIMER:
      if (w == kDelayTimer) Appear();
      return 0;
    case WM_COMMAND:
      if (LOWORD(w) == kCancelId || LOWORD(w) == IDCANCEL) {
        if (running_ && onCancel) onCancel();
      }
      return 0;
    // Not passed on to DefWindowProcA, which would destroy the window and leave window_ and the
    // control handles stale for the next Begin.
    case WM_CLOSE:
      if (running_ && onCancel) onCancel();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcA(window_, message, w, l);
}

}  // namespace bnx::win32
