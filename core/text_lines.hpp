#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The game's text files are 8-bit bytes in the system code page; nothing here decodes them.
namespace bnx {

inline constexpr std::string_view kCrLf = "\r\n";

// Calls `visit` with each line of `bytes` in order, as a view, until it returns false. Returns false
// when a visit stopped the walk. A line ends at CR LF or at a lone CR; a lone LF is an ordinary
// character; a last line without a break counts. Empty bytes give no lines.
template <class Visit>
bool ForEachLine(std::string_view bytes, Visit&& visit) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t cr = bytes.find('\r', start);
    if (cr == std::string_view::npos) return visit(bytes.substr(start));
    if (!visit(bytes.substr(start, cr - start))) return false;
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return true;
}

// The lines of `bytes`, as ForEachLine reads them, as a forward range of views into the bytes: a big
// file's lines walked without a list of them.
class LineRange {
 public:
  class iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    std::string_view operator*() const { return bytes_.substr(start_, end_ - start_); }
    iterator& operator++() {
      start_ = end_ < bytes_.size() ? end_ + BreakSize() : bytes_.size();
      Find();
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const iterator& other) const { return start_ == other.start_; }
    // The line's break is CR LF, the break a rebuilt text gives every line.
    bool EndsWithCrLf() const { return BreakSize() == 2; }
    // Where the line begins in the bytes.
    std::size_t Offset() const { return start_; }

   private:
    friend class LineRange;
    iterator(std::string_view bytes, std::size_t start) : bytes_(bytes), start_(start) { Find(); }
    void Find() {
      const std::size_t cr = bytes_.find('\r', start_);
      end_ = cr == std::string_view::npos ? bytes_.size() : cr;
    }
    std::size_t BreakSize() const {
      if (end_ >= bytes_.size()) return 0;
      return end_ + 1 < bytes_.size() && bytes_[end_ + 1] == '\n' ? 2 : 1;
    }
    std::string_view bytes_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
  };
  using const_iterator = iterator;

  explicit LineRange(std::string_view bytes) : bytes_(bytes) {}
  iterator begin() const { return {bytes_, 0}; }
  iterator end() const { return {bytes_, bytes_.size()}; }

 private:
  std::string_view bytes_;
};

// The text a reader rebuilds from a file: every line followed by CR LF, the last one included.
std::string RebuildText(std::string_view bytes);
// The bytes are their own rebuilt text: every CR is followed by LF, and they are empty or end with
// CR LF. Checked in one pass over the bytes without looking for lines, far faster than walking them.
bool IsRebuiltForm(std::string_view bytes);

// Splits at every occurrence of a non-empty separator, left to right, as the game's tools do:
// an empty text gives no pieces; a text ending in the separator gives an empty last piece.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separator);

// Replaces every occurrence of `from` (non-empty), left to right, without rescanning the replacement.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace bnx
