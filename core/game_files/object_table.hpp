#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/spliced_text.hpp"
#include "core/text/text_lines.hpp"

// The game's object table Data\Data.txt, as lines: an object section and a background section, each
// from a line beginning with its head tag to a line equal to its end line. The first number of a
// section line is an id. Every function here works on the lines alone; the commands read and write.
// The lines are the file's bytes walked line by line (LineRange), which spares a table of a hundred
// thousand lines any list of them.
namespace bnx {

inline constexpr int kHighestId = 32767;

struct Section {
  std::string_view head;  // a head line begins with it
  std::string_view end;   // the end line equals it
  int threshold;          // ids are allocated above it
  int offset;             // the entry follows this line after the head line
};

// Backgrounds (2) have their own section; every other item type goes into the object section, and
// weapons (1) get ids above 100.
Section SectionOf(int itemType);

std::string TablePath(const std::string& gameFolder);

// The table's lines as the game reads them: a table that holds a lone LF (saved by a Linux editor, or a
// hand edit in one) has it as a line end, so that its ids and sections are found where the game finds
// them; any other table is read with LF as an ordinary character, as every installer reads it.
LineRange TableLines(std::string_view table);

// The smallest id above the item type's threshold that no line of its section uses, or none when every
// id up to 32767 is taken. The section runs from its first head line (included) to its end line
// (excluded); reading stops at an end line wherever it stands. A line's id is its first number; a line
// without one has none, and a number above 32767 cannot be an id.
std::optional<int> FindFreeId(const LineRange& lines, int itemType);

// The id of a table line: its first number, when that is at most 32767.
std::optional<int> IdOfLine(std::string_view line);

// The entry template with every "<id>" replaced by the id in decimal.
std::string MakeEntry(std::string_view entryTemplate, int id);

// A line begins with the item type's head tag.
bool HasHeadLine(const LineRange& lines, int itemType);

// The table's bytes rebuilt (every line followed by CR LF) with the entry's lines (the entry split at
// CR LF; an empty entry is one empty line) inserted after the offset-th line that follows the section's
// first head line, further head lines not counted; a section too short for the offset gets the entry
// right before its end line, or at the end of the table when it has none. Then the one more CR LF of a
// whole-file write. Ranges of `table` where it already has that form. None when the table has no head
// line for the item type. A table that holds a lone LF (see TableLines) keeps every byte as it is
// instead: the entry's lines go in with the line end of the line before them, and nothing else is added.
std::optional<SplicedText> TableWithEntry(std::string_view table, int itemType, std::string_view entry);
// The table's bytes rebuilt without the lines an install recorded, then the one more CR LF of a
// whole-file write, as ranges of `table` where it already has that form. Where the recorded lines stand
// together in their order (empty table lines between them allowed, since records keep no empty lines)
// the first such block goes, its empty lines staying. Otherwise each recorded line goes as many times
// as the record holds it, first occurrences first. Nothing else is removed. A table that holds a lone
// LF keeps the bytes of every line it keeps, each with its own line end, and gets nothing added.
SplicedText TableWithoutLines(std::string_view table, const std::vector<std::string>& recorded);

}  // namespace bnx
