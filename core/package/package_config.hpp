#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/run/session.hpp"

namespace bnx {

// The outcome of cutting one tag's value out of the package description's text.
struct TagCut {
  // kBareLf: the characters the cut takes away hold a lone LF, so the tag stands on lines that end in
  // LF alone and its value would come out cut wrongly.
  enum class Status { kFound, kMissing, kTooShort, kBareLf } status;
  std::string value;  // set when kFound
};

// Cuts the value of tag `name` out of the rebuilt text of Config.dat: the text between the first
// "<name>" and the next "</name>" (or the next "<name>", or the end), less two characters at each end.
// When those characters hold a lone LF the cut is kBareLf instead.
TagCut CutTag(std::string_view text, std::string_view name);

// Reads Config.dat again and returns the value of tag `name`. A missing tag shows
// "The tag <name> cannot be found." and ends the program, naming UTF-16 as the cause when the file is
// saved so; a tag on lines ended by a lone LF is shown as such and ends the program; a value too short
// to cut, or a file that cannot be read, raises RuntimeError.
std::string GetConfig(Session& session, const std::string& name);

}  // namespace bnx
