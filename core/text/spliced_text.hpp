#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bnx {

// The new bytes of a file, made of ranges of its old bytes and of new text, in order. A command that
// rewrites a table of a hundred thousand lines to add or drop a few keeps the rest as a few ranges of
// the bytes it read, which are written from there: the new content is never copied together.
class SplicedText {
 public:
  // `old` must stay valid for as long as the text and its pieces are used.
  explicit SplicedText(std::string_view old = {});

  // Appends `line` followed by CR LF. A line that is a view into the old bytes is taken as that range
  // of them, with the line break that follows it there when that is CR LF, so a text rebuilt line by
  // line from its old bytes stays one range where it was in that form already.
  void AppendLine(std::string_view line);
  // Appends new bytes (copied).
  void Append(std::string_view bytes);
  // Appends a part of the old bytes as it stands there, as a range of them; bytes that are no view
  // into the old bytes are copied, as Append copies them.
  void AppendOld(std::string_view part);

  // The bytes as views, one after another: into the old bytes, or into this object, which must not
  // change while they are used.
  std::vector<std::string_view> Pieces() const;
  // The bytes as one text.
  std::string Joined() const;
  std::size_t Size() const { return size_; }

 private:
  struct Piece {
    bool fromOld;
    std::size_t at;
    std::size_t size;
  };
  void AddPiece(bool fromOld, std::size_t at, std::size_t size);
  bool InOld(std::string_view part) const;

  std::string_view old_;
  std::string added_;
  std::vector<Piece> pieces_;
  std::size_t size_ = 0;
};

}  // namespace bnx
