/*
 * Runs functions on the thread that made the object, by messages to a hidden message-only window.
 * Call waits until its function has run and lends it by address; Post returns at once and hands
 * over a heap copy, which Procedure or the destructor frees.
 */
#include "ui/win32/win32_window_thread.hpp"

#include <memory>

namespace bnx::win32 {
namespace {

constexpr const wchar_t* kClassName = L"BnxWindowThread";
constexpr UINT kCallMessage = WM_APP + 1;  // lParam: the std::function to run, the caller's
constexpr UINT kPostMessage = WM_APP + 2;  // lParam: the std::function to run and delete

}  // namespace

// Must run on the thread that is to serve the calls: the window belongs to its creating thread,
// whose id Call compares.
Win32WindowThread::Win32WindowThread(HINSTANCE instance) : threadId_(::GetCurrentThreadId()) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = &Procedure;
  type.hInstance = instance;
  type.lpszClassName = kClassName;
  ::RegisterClassExW(&type);  // fails harmlessly when registered already
  window_ = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}

Win32WindowThread::~Win32WindowThread() {
  if (window_ == nullptr) return;
  // Posts not yet run are freed with the window.
  MSG message;
  // Destroying the window would discard these messages without freeing their functions. Only the
  // window's own thread can take them from the queue.
  while (::PeekMessageW(&message, window_, kPostMessage, kPostMessage, PM_REMOVE)) {
    delete reinterpret_cast<std::function<void()>*>(message.lParam);
  }
  ::DestroyWindow(window_);
}

// The address of `call` stays valid because SendMessageW does not return before Procedure has run
// it.
void Win32WindowThread::Call(const std::function<void()>& call) {
  if (::GetCurrentThreadId() == threadId_) {
    call();
    return;
  }
  ::SendMessageW(window_, kCallMessage, 0, reinterpret_cast<LPARAM>(&call));
}

void Win32WindowThread::Post(std::function<void()> call) {
  auto posted = std::make_unique<std::function<void()>>(std::move(call));
  // Ownership passes to the queue only when the post succeeds; otherwise `posted` frees the
  // function, which never runs.
  if (::PostMessageW(window_, kPostMessage, 0, reinterpret_cast<LPARAM>(posted.get()))) posted.release();
}

LRESULT CALLBACK Win32WindowThread::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == kCallMessage) {
    (*reinterpret_cast<const std::function<void()>*>(l))();
    return 0;
  }
  if (message == kPostMessage) {
    const std::unique_ptr<std::function<void()>> posted(reinterpret_cast<std::function<void()>*>(l));
    (*posted)();
    return 0;
  }
  return ::DefWindowProcW(window, message, w, l);
}

}  // namespace bnx::win32
