#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"

// The rules of the game's text files in their plainest form, over lists of lines: the reference the
// tests hold the core's byte-walking code against. Written from the rules alone and sharing no code
// with the core, so that a fault in the core's reading shows as a difference instead of being copied.
namespace bnx::reference {

using Lines = std::vector<std::string>;

// A file's lines: a line ends at CR LF or at a lone CR, a lone LF is an ordinary character, and a last
// line without a break counts like the others. No bytes, no lines.
Lines SplitLines(std::string_view bytes);

// Every line followed by CR LF.
std::string JoinWithCrLf(const Lines& lines);

// The text split at every CR LF; an empty text is one empty piece.
Lines SplitAtCrLf(std::string_view text);

// The lines of the file at `path`.
Lines ReadLines(FileSystem& fs, const std::string& path);

// A whole-file write: the text followed by one more CR LF.
void WriteWhole(FileSystem& fs, const std::string& path, const std::string& text);

// The file's lines that are not exactly empty, each followed by CR LF, written whole (so followed by
// one more CR LF).
void CleanText(FileSystem& fs, const std::string& path);

}  // namespace bnx::reference
