#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/spliced_text.hpp"
#include "core/text_lines.hpp"

// The game's object table Data\Data.txt, as lines: an object section and a background section, each
// from a line beginning with its head tag to a line equal to its end line. The first number of a
// section line is an id. Every function here works on the lines alone; the commands read and write.
// The lines are a list of texts, or the file's bytes walked line by line (LineRange), which spares a
// table of a hundred thousand lines any list of them.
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

// The first numbers of the section's lines from its first head line (included) to its end line
// (excluded), in order, duplicates kept. Reading stops at an end line wherever it stands. A number
// above 32767 cannot be an id and is skipped.
template <class Lines = std::vector<std::string>>
std::vector<int> GetUsedIds(const Lines& lines, int itemType);

// The smallest id above the item type's threshold that is not used, or none when every id up to
// 32767 is taken.
std::optional<int> GetFreeId(const std::vector<int>& used, int itemType);

// GetFreeId of the table's used ids, found without listing them.
template <class Lines>
std::optional<int> FindFreeId(const Lines& lines, int itemType);

// The entry template with every "<id>" replaced by the id in decimal.
std::string MakeEntry(std::string_view entryTemplate, int id);

template <class Lines = std::vector<std::string>>
bool HasHeadLine(const Lines& lines, int itemType);

// The table with the entry's lines inserted after the offset-th line that follows the section's first
// head line; a section too short for the offset gets the entry right before its end line, or at the
// end of the table when it has none. None when the table has no head line for the item type.
template <class Line = std::string>
std::optional<std::vector<Line>> InsertEntry(const std::vector<Line>& lines, int itemType,
                                             std::string_view entry);

// The table without the lines an install recorded. Where the recorded lines stand together in their
// order (empty table lines between them allowed, since records keep no empty lines) the first such
// block goes, its empty lines staying. Otherwise each recorded line goes as many times as the record
// holds it, first occurrences first. Nothing else is removed.
template <class Line = std::string>
std::vector<Line> RemoveLines(const std::vector<Line>& lines, const std::vector<std::string>& recorded);

// The table's bytes rebuilt (every line followed by CR LF) with the entry inserted as InsertEntry
// inserts it, followed by the one more CR LF of a whole-file write, as ranges of `table` where it
// already has that form. None when the table has no head line for the item type.
std::optional<SplicedText> TableWithEntry(std::string_view table, int itemType, std::string_view entry);
// The table's bytes rebuilt without the recorded lines as RemoveLines leaves them, followed by the one
// more CR LF of a whole-file write, as ranges of `table` where it already has that form.
SplicedText TableWithoutLines(std::string_view table, const std::vector<std::string>& recorded);

// Built in object_table.cpp for the kinds of lines the program and its tests pass: texts, and a file's
// bytes.
extern template std::vector<int> GetUsedIds(const std::vector<std::string>&, int);
extern template std::vector<int> GetUsedIds(const LineRange&, int);
extern template std::optional<int> FindFreeId(const LineRange&, int);
extern template bool HasHeadLine(const std::vector<std::string>&, int);
extern template bool HasHeadLine(const LineRange&, int);
extern template std::optional<std::vector<std::string>> InsertEntry(const std::vector<std::string>&, int,
                                                                    std::string_view);
extern template std::vector<std::string> RemoveLines(const std::vector<std::string>&,
                                                     const std::vector<std::string>&);

}  // namespace bnx
