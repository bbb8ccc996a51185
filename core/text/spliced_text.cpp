/*
 * Builds a new text as a list of pieces, each a range of the old text or of the bytes added since,
 * so that unchanged parts are not copied until Joined. A part counts as old by its address, not by
 * its content. The old text must therefore stay in place while this object is used.
 */
#include "core/text/spliced_text.hpp"

#include <functional>

#include "core/text/text_lines.hpp"

namespace bnx {

SplicedText::SplicedText(std::string_view old) : old_(old) {}

// Pieces hold offsets, not views, because added_ may move its bytes as it grows.
void SplicedText::AddPiece(bool fromOld, std::size_t at, std::size_t size) {
  if (size == 0) return;
  size_ += size;
  // A piece that goes on where the last one ended grows it instead.
  if (!pieces_.empty()) {
    Piece& last = pieces_.back();
    if (last.fromOld == fromOld && last.at + last.size == at) {
      last.size += size;
      return;
    }
  }
  pieces_.push_back({fromOld, at, size});
}

void SplicedText::Append(std::string_view bytes) {
  const std::size_t at = added_.size();
  added_.append(bytes);
  AddPiece(false, at, bytes.size());
}

bool SplicedText::InOld(std::string_view part) const {
  // std::less_equal orders pointers into unrelated buffers too, which the built-in operator does
  // not promise.
  const std::less_equal<const char*> notAfter;
  return !old_.empty() && notAfter(old_.data(), part.data()) &&
         notAfter(part.data() + part.size(), old_.data() + old_.size());
}

void SplicedText::AppendOld(std::string_view part) {
  if (part.empty()) return;
  if (!InOld(part)) return Append(part);
  AddPiece(true, static_cast<std::size_t>(part.data() - old_.data()), part.size());
}

void SplicedText::AppendLine(std::string_view line) {
  if (!InOld(line)) {
    Append(line);
    Append(kCrLf);
    return;
  }
  const std::size_t at = static_cast<std::size_t>(line.data() - old_.data());
  const std::string_view rest = old_.substr(at + line.size());
  // The old line break is taken along when it is CRLF, so successive kept lines merge into one
  // piece. After a lone CR only the LF is added; a lone LF or the end of the text gets a whole
  // CRLF.
  if (rest.starts_with(kCrLf)) {
    AddPiece(true, at, line.size() + kCrLf.size());
  } else if (rest.starts_with('\r')) {
    AddPiece(true, at, line.size() + 1);
    Append("\n");
  } else {
    AddPiece(true, at, line.size());
    Append(kCrLf);
  }
}

// The views into added_ hold only until the next append.
std::vector<std::string_view> SplicedText::Pieces() const {
  std::vector<std::string_view> views;
  views.reserve(pieces_.size());
  for (const Piece& piece : pieces_) {
    views.push_back(piece.fromOld ? old_.substr(piece.at, piece.size)
                                  : std::string_view(added_).substr(piece.at, piece.size));
  }
  return views;
}

std::string SplicedText::Joined() const {
  std::string text;
  text.reserve(size_);
  for (const std::string_view piece : Pieces()) text.append(piece);
  return text;
}

}  // namespace bnx
