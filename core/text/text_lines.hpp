#pragma once

#include <algorithm>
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

// Whether a lone LF ends a line too. The shared files are read with LF as an ordinary character, as
// every installer of this kind reads them; the game's table is read with it as a line end when it holds
// one, since the game and the editors that wrote it take it for one.
enum class BareLf { kInLine, kBreaks };

// The lines of `bytes`, as ForEachLine reads them (or with a lone LF as a line end too, for
// BareLf::kBreaks), as a forward range of views into the bytes: a big file's lines walked without a list
// of them.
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
    // The bytes that end the line: CR LF, CR, LF, or none for a last line without a break.
    std::string_view Break() const { return bytes_.substr(std::min(end_, bytes_.size()), BreakSize()); }
    // Where the line begins in the bytes.
    std::size_t Offset() const { return start_; }

   private:
    friend class LineRange;
    iterator(std::string_view bytes, std::size_t start, BareLf bareLf)
        : bytes_(bytes), start_(start), lfBreaks_(bareLf == BareLf::kBreaks) {
      Find();
    }
    void Find() {
      // One byte sought where LF is ordinary, which the library finds far faster than either of two.
      const std::size_t at = lfBreaks_ ? bytes_.find_first_of("\r\n", start_) : bytes_.find('\r', start_);
      end_ = at == std::string_view::npos ? bytes_.size() : at;
    }
    std::size_t BreakSize() const {
      if (end_ >= bytes_.size()) return 0;
      if (bytes_[end_] == '\n') return 1;
      return end_ + 1 < bytes_.size() && bytes_[end_ + 1] == '\n' ? 2 : 1;
    }
    std::string_view bytes_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool lfBreaks_ = false;
  };
  using const_iterator = iterator;

  explicit LineRange(std::string_view bytes, BareLf bareLf = BareLf::kInLine)
      : bytes_(bytes), bareLf_(bareLf) {}
  iterator begin() const { return {bytes_, 0, bareLf_}; }
  iterator end() const { return {bytes_, bytes_.size(), bareLf_}; }

 private:
  std::string_view bytes_;
  BareLf bareLf_;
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
