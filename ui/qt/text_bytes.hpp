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

// A path of the installer ("\" between folders, as the core joins them) as a native file name.
QString NativePath(const std::string& installerPath);

}  // namespace bnx::qt
