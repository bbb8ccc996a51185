/*
 * Carries window and settings operations from a worker thread through one blocking Call, so the
 * worker goes on only when each has run. Progress takes a separate path: it is stored under a lock
 * and posted without waiting, with at most one post pending. Ending the program is not carried
 * over but thrown on the calling thread.
 */
#include "core/window/worker_window.hpp"

#include <exception>

#include "core/errors.hpp"

namespace bnx {

void WorkerWindow::Call(const std::function<void()>& call) {
  std::exception_ptr raised;
  // An exception must not escape into the front-end's event loop, so it is held here and raised
  // again once the worker resumes.
  thread_.Call([&] {
    try {
      call();
    } catch (...) {
      raised = std::current_exception();
    }
  });
  if (raised) std::rethrow_exception(raised);
}

void WorkerWindow::SetCaption(const std::string& text) {
  Call([&] { window_.SetCaption(text); });
}
void WorkerWindow::SetOuterSize(int width, int height) {
  Call([&] { window_.SetOuterSize(width, height); });
}
std::uintptr_t WorkerWindow::Handle() {
  // Written on the window's thread and read here only after Call has returned, so it needs no
  // lock.
  std::uintptr_t handle = 0;
  Call([&] { handle = window_.Handle(); });
  return handle;
}
void WorkerWindow::SetTopic(const std::string& text) {
  Call([&] { window_.SetTopic(text); });
}
void WorkerWindow::SetName(const std::string& text) {
  Call([&] { window_.SetName(text); });
}
std::string WorkerWindow::Name() {
  std::string name;
  Call([&] { name = window_.Name(); });
  return name;
}
void WorkerWindow::SetCreator(const std::string& text) {
  Call([&] { window_.SetCreator(text); });
}
void WorkerWindow::SetDescription(const std::string& text) {
  Call([&] { window_.SetDescription(text); });
}
std::string WorkerWindow::Path() {
  std::string path;
  Call([&] { path = window_.Path(); });
  return path;
}
void WorkerWindow::SetPath(const std::string& text) {
  Call([&] { window_.SetPath(text); });
}
void WorkerWindow::SetPicture(const std::string& file) {
  Call([&] { window_.SetPicture(file); });
}
void WorkerWindow::EnableCommands(bool install, bool uninstall) {
  Call([&] { window_.EnableCommands(install, uninstall); });
}
void WorkerWindow::SetCreditCaption(const std::string& text) {
  Call([&] { window_.SetCreditCaption(text); });
}
void WorkerWindow::SetCreditGeometry(int left, int top, int width, int height) {
  Call([&] { window_.SetCreditGeometry(left, top, width, height); });
}
void WorkerWindow::SetLinkCursor(LinkLabel label) {
  Call([&] { window_.SetLinkCursor(label); });
}
void WorkerWindow::SetAboutPointer(Pointer pointer) {
  Call([&] { window_.SetAboutPointer(pointer); });
}
void WorkerWindow::ShowAboutModal() {
  Call([&] { window_.ShowAboutModal(); });
}
std::string WorkerWindow::ChooseFolder() {
  std::string folder;
  Call([&] { folder = window_.ChooseFolder(); });
  return folder;
}
void WorkerWindow::OpenLink(const std::string& address) {
  Call([&] { window_.OpenLink(address); });
}
void WorkerWindow::MessageBox(const std::string& text, int style, const std::string& title) {
  Call([&] { window_.MessageBox(text, style, title); });
}

void WorkerWindow::ReportProgress(const CommandProgress& progress) {
  const auto now = std::chrono::steady_clock::now();
  {
    const std::lock_guard<std::mutex> hold(progressLock_);
    // The end of the work and a change of what may be cancelled go at once; any other report waits for
    // the spacing, carried by the next one.
    const bool urgent =
        progress.action != shownLast_.action || progress.cancellable != shownLast_.cancellable ||
        (progress.filesDone == progress.filesTotal && progress.bytesDone == progress.bytesTotal);
    // Stored even when nothing is posted, so a post already on its way picks up the newest values.
    // With the last report shown at 0 ms, an ordinary one at 10 ms is only stored and one at 50 ms
    // is posted.
    latest_ = progress;
    if (posted_ || (!urgent && now - shownAt_ < kReportSpacing)) return;
    posted_ = true;
  }
  // The post uses this object later, so the object must outlive it.
  thread_.Post([this] {
    CommandProgress shown;
    {
      const std::lock_guard<std::mutex> hold(progressLock_);
      shown = latest_;
      shownLast_ = latest_;
      shownAt_ = std::chrono::steady_clock::now();
      // Cleared under the same lock as the copy: a report arriving afterwards posts anew instead
      // of being lost.
      posted_ = false;
    }
    // Called after the lock is released, so the worker can go on reporting while the window draws.
    window_.ReportProgress(shown);
  });
}

void WorkerWindow::EndProgram() { throw ProgramEnded{}; }

std::string WorkerSettings::Get(const std::string& app, const std::string& section, const std::string& key,
                                const std::string& fallback) {
  std::string value;
  // Goes through WorkerWindow's Call, so an exception from the store reaches the worker too.
  window_.Call([&] { value = settings_.Get(app, section, key, fallback); });
  return value;
}

void WorkerSettings::Set(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& value) {
  window_.Call([&] { settings_.Set(app, section, key, value); });
}

void WorkerSettings::Flush() {
  window_.Call([&] { settings_.Flush(); });
}

}  // namespace bnx
