/*
 * Reads the text in one pass without building a tree. Tokens cuts it into strings and braces, and
 * VdfPathValues takes them in pairs, a key and then its string or opening brace, while a depth
 * count stands for the open blocks. A token out of place ends the parse with no result, and the
 * paths collected up to there are dropped.
 */
#include "platform/vdf_paths.hpp"

#include <algorithm>

namespace bnx {
namespace {

// The text's tokens one at a time: quoted and bare strings, braces; blanks, "//" comments and the
// "[$PLATFORM]" conditions after a value are passed over.
class Tokens {
 public:
  enum class Kind { kString, kOpen, kClose, kEnd, kBroken };

  explicit Tokens(std::string_view text) : text_(text) {
    // A UTF-8 byte order mark would otherwise be read as a bare key, which shifts the pairs and
    // gets the whole text refused.
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  }

  Kind Next(std::string& value) {
    SkipBlanksAndComments();
    if (at_ >= text_.size()) return Kind::kEnd;
    const char c = text_[at_];
    if (c == '{') return ++at_, Kind::kOpen;
    if (c == '}') return ++at_, Kind::kClose;
    // A condition yields no token of its own: the call goes on to whatever follows the "]".
    if (c == '[') {
      const std::size_t close = text_.find(']', at_);
      if (close == std::string_view::npos) return Kind::kBroken;
      at_ = close + 1;
      return Next(value);
    }
    return c == '"' ? Quoted(value) : Bare(value);
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  void SkipBlanksAndComments() {
    while (at_ < text_.size()) {
      if (IsBlank(text_[at_])) {
        ++at_;
      } else if (text_.substr(at_).starts_with("//")) {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        return;
      }
    }
  }

  Kind Quoted(std::string& value) {
    value.clear();
    for (++at_; at_ < text_.size(); ++at_) {
      char c = text_[at_];
      if (c == '"') return ++at_, Kind::kString;
      // A backslash takes the next character as it is, save n and t, so C:\\Games is read as
      // C:\Games and \" does not end the string.
      if (c == '\\' && at_ + 1 < text_.size()) {
        c = text_[++at_];
        if (c == 'n') c = '\n';
        if (c == 't') c = '\t';
      }
      value += c;
    }
    return Kind::kBroken;
  }

  Kind Bare(std::string& value) {
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_]) && text_[at_] != '{' && text_[at_] != '}' &&
           text_[at_] != '"') {
      ++at_;
    }
    value.assign(text_.substr(start, at_ - start));
    return Kind::kString;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

bool IsPathKey(const std::string& key) {
  // The length is tested first because std::equal reads as many characters of "path" as the key
  // has.
  return key.size() == 4 && std::equal(key.begin(), key.end(), "path", [](char k, char p) {
           return (k >= 'A' && k <= 'Z' ? static_cast<char>(k - 'A' + 'a') : k) == p;
         });
}

}  // namespace

std::optional<std::vector<std::string>> VdfPathValues(std::string_view text) {
  using Kind = Tokens::Kind;
  Tokens tokens(text);
  std::vector<std::string> paths;
  std::size_t depth = 0;
  std::string key, value;
  for (;;) {
    switch (tokens.Next(key)) {
      case Kind::kEnd:
        // The text may end only between pairs and with each block closed.
        if (depth != 0) return std::nullopt;
        return paths;
      case Kind::kClose:
        if (depth == 0) return std::nullopt;
        --depth;
        continue;
      case Kind::kString:
        break;
      default:
        return std::nullopt;
    }
    // A key: its value is a string or a block.
    switch (tokens.Next(value)) {
      case Kind::kString:
        if (IsPathKey(key)) paths.push_back(value);
        break;
      case Kind::kOpen:
        ++depth;
        break;
      default:
        return std::nullopt;
    }
  }
}

}  // namespace bnx
