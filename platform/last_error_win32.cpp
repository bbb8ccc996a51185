#include "core/errors.hpp"
#include "platform/last_error.hpp"
#include "platform/windows_api.hpp"

namespace bnx {

std::string DescribeError(unsigned long code) {
  char* buffer = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
}

void FailWith(const std::string& what, const std::string& path, unsigned long code) {
  throw RuntimeError(what + " '" + path + "': " + DescribeError(code));
}

}  // namespace bnx
