#include "ui/win32/console_streams.hpp"

#include <streambuf>
#include <string>

#include "platform/windows_api.hpp"

namespace bnx::win32 {
namespace {

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The standard handle `which`, or the parent's console opened for writing.
HANDLE OutputHandle(DWORD which, bool& attached) {
  HANDLE handle = ::GetStdHandle(which);
  if (Usable(handle)) return handle;
  if (!attached) attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
  if (!attached) return nullptr;
  handle = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

// Writes what it is given to a handle, in pieces as it fills; "\n" becomes CR LF, as Windows writes lines.
class ConsoleStreams::HandleBuffer final : public std::streambuf {
 public:
  explicit HandleBuffer(HANDLE handle) : handle_(handle) {}
  ~HandleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') pending_.push_back('\r');
    pending_.push_back(static_cast<char>(c));
    if (pending_.size() >= 4096) sync();
    return c;
  }
  int sync() override {
    if (handle_ != nullptr && !pending_.empty()) {
      DWORD written = 0;
      ::WriteFile(handle_, pending_.data(), static_cast<DWORD>(pending_.size()), &written, nullptr);
    }
    pending_.clear();
    return 0;
  }

 private:
  HANDLE handle_;
  std::string pending_;
};

ConsoleStreams::ConsoleStreams() : out_(nullptr), err_(nullptr) {
  bool attached = false;
  outBuffer_ = std::make_unique<HandleBuffer>(OutputHandle(STD_OUTPUT_HANDLE, attached));
  HANDLE err = OutputHandle(STD_ERROR_HANDLE, attached);
  DWORD mode = 0;
  errIsConsole_ = err != nullptr && ::GetConsoleMode(err, &mode) != FALSE;
  errBuffer_ = std::make_unique<HandleBuffer>(err);
  // The console shows the 8-bit texts in the system's code page, as the windows do.
  if (attached) ::SetConsoleOutputCP(::GetACP());
  out_.rdbuf(outBuffer_.get());
  err_.rdbuf(errBuffer_.get());
}

ConsoleStreams::~ConsoleStreams() {
  out_.flush();
  err_.flush();
}

}  // namespace bnx::win32
