#pragma once

#include <QString>
#include <string>

// The core's texts are 8-bit bytes; Qt's are Unicode. These are the only places where one becomes the
// other, so the core never re-encodes anything.
namespace bnx::qt {

bool IsUtf8(const std::string& bytes);

// Bytes that are valid UTF-8 are read as UTF-8; any other bytes as Latin-1, so that every byte shows.
QString FromBytes(const std::string& bytes);

// As FromBytes, with CR LF pairs turned into the line breaks Qt's widgets draw.
QString DisplayText(const std::string& bytes);

// A path typed or chosen in the window, as the file system's bytes.
std::string PathBytes(const QString& path);

// The bytes of a path that a text box shows as `shown`, after the program last put `given` into it:
// `given` itself while the text is unchanged (bytes shown as Latin-1 come back as they were); an
// edited text in the encoding that `given` was shown in, when that shows exactly as `shown`; else as
// PathBytes(shown).
std::string PathBytes(const QString& shown, const std::string& given);

}  // namespace bnx::qt
