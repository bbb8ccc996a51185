/*
 * Joins the file system's whole-file read to RebuildText's rewriting of line ends.
 */
#include "core/text/text_file.hpp"

#include "core/text/text_lines.hpp"

namespace bnx {

std::string ReadText(FileSystem& fs, const std::string& path) { return RebuildText(fs.ReadFile(path)); }

}  // namespace bnx
