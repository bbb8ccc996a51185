#include "core/package/package_config.hpp"

#include "core/errors.hpp"
#include "core/run/fatal_message.hpp"
#include "core/text/text_form.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {

TagCut CutTag(std::string_view text, std::string_view name) {
  // Appended rather than added up: GCC 12 at -O3 warns falsely (-Wrestrict) on "</" + std::string.
  const std::string opening = std::string("<").append(name).append(">");
  const std::string closing = std::string("</").append(name).append(">");
  // Only the text between the first opening tag and the next one can hold the value.
  const std::vector<std::string> pieces = SplitAt(text, opening);
  if (pieces.size() < 2) return {TagCut::Status::kMissing, {}};
  const std::vector<std::string> inner = SplitAt(pieces[1], closing);
  const std::string body = inner.empty() ? std::string() : inner[0];
  // The two characters at each end are the line breaks around the value in the usual layout.
  const std::string_view cutAway[] = {std::string_view(body).substr(0, 2),
                                      std::string_view(body).substr(body.size() < 2 ? 0 : body.size() - 2)};
  for (const std::string_view ends : cutAway) {
    if (HasBareLf(ends)) return {TagCut::Status::kBareLf, {}};
  }
  if (body.size() < 4) return {TagCut::Status::kTooShort, {}};
  return {TagCut::Status::kFound, body.substr(2, body.size() - 4)};
}

std::string GetConfig(Session& session, const std::string& name) {
  // Read again at every call: a change to the file is seen by the next call.
  const std::string bytes = session.fs.ReadFile(session.configPath);
  TagCut cut = CutTag(RebuildText(bytes), name);
  if (cut.status == TagCut::Status::kFound) return std::move(cut.value);
  if (cut.status == TagCut::Status::kMissing) {
    // Tags in UTF-16 have a zero byte between their letters, so none is ever found: that is the cause.
    ShowErrorAndEnd(
        session,
        "The tag " + name + " cannot be found." +
            (LooksLikeUtf16(bytes) ? " The package's Config.dat " + Utf16Words() + "." : std::string()),
        Verdict::kPackageFault);
  }
  if (cut.status == TagCut::Status::kBareLf) {
    ShowErrorAndEnd(session,
                    "The tag " + name + " cannot be read: the package's Config.dat " + BareLfWords() + ".",
                    Verdict::kPackageFault);
  }
  throw RuntimeError("The value of the tag " + name + " in '" + session.fs.DisplayPath(session.configPath) +
                     "' is too short to read: it needs a line break after <" + name + "> and before </" +
                     name + ">.");
}

}  // namespace bnx
