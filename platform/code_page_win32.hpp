#pragma once

#include <optional>
#include <string>
#include <string_view>

// The 8-bit calls take paths in the system's ANSI code page. A name with a character the code page
// cannot hold would be given to them as a look-alike ("Łódź" as "Lódz"), which may be another folder:
// such names are told apart and never converted by best fit.
namespace bnx {

// The text in the ANSI code page, or none when a character of it has no exact form there.
std::optional<std::string> ToCodePage(std::wstring_view text);
// As ToCodePage, with "?" for every character that has no exact form: a path that names no file.
std::string ToCodePageMarked(std::wstring_view text);
// The wide form of a text in the ANSI code page.
std::wstring FromCodePage(std::string_view text);
// The number of the ANSI code page, as Windows names it (1252 for Western European).
unsigned AnsiCodePage();

}  // namespace bnx
