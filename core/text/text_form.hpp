#pragma once

#include <optional>
#include <string>
#include <string_view>

// The game's tools read 8-bit text whose lines end in CR LF. Files saved by other editors may differ in
// ways that make those tools misread them; these name the difference for a message.
namespace bnx {

// Some LF in the bytes has no CR before it: a line end as Linux editors write it.
bool HasBareLf(std::string_view bytes);

// The bytes are UTF-16 text: they begin with its byte-order mark, or have the zero bytes in every other
// place that ASCII text in UTF-16 has.
bool LooksLikeUtf16(std::string_view bytes);
// Words for a UTF-16 text, to follow a file's name in a message.
std::string Utf16Words();

// How the bytes differ in their encoding from 8-bit text, as words that follow a file's name in a message
// ("begins with a UTF-8 byte-order mark ..."), or none: a UTF-16 text (by its byte-order mark, or by the
// zero bytes every other byte of ASCII text has in it), or a UTF-8 byte-order mark before the text.
std::optional<std::string> EncodingFault(std::string_view bytes);

// Words for lines that end in a bare LF, to follow a file's name in a message.
std::string BareLfWords();

}  // namespace bnx
