#include "platform/code_page_win32.hpp"

#include "platform/windows_api.hpp"

namespace bnx {
namespace {

// The conversion without best fit; `lossy` tells whether a character needed the default.
std::string Convert(std::wstring_view text, bool& lossy) {
  lossy = false;
  if (text.empty()) return {};
  BOOL usedDefault = FALSE;
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?", &usedDefault);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(), length, "?",
                          &usedDefault);
  }
  // A character the code page holds converts back to itself; a best fit or a default does not.
  lossy = length <= 0 || usedDefault || FromCodePage(bytes) != text;
  return bytes;
}

}  // namespace

std::optional<std::string> ToCodePage(std::wstring_view text) {
  bool lossy = false;
  std::string bytes = Convert(text, lossy);
  if (lossy) return std::nullopt;
  return bytes;
}

std::string ToCodePageMarked(std::wstring_view text) {
  bool lossy = false;
  return Convert(text, lossy);
}

std::wstring FromCodePage(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

unsigned AnsiCodePage() { return ::GetACP(); }

}  // namespace bnx
