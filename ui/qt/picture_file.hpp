#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <string>

class QIODevice;

namespace bnx::qt {

// The picture in the file `nativeFile` (the file system's bytes), in whatever format its bytes are,
// whatever its name says. A picture larger than `box` is scaled to `box` as soon as it is read, so only
// that much of it is kept. A null image when it cannot be read or is larger than pictures::kLargestSide on a
// side, with the reason in `error`.
QImage ReadPictureFile(const std::string& nativeFile, QSize box, QString* error);

// The picture in the file of the installer's path `file` (see ResolvePosixPath), read as ReadPictureFile
// reads it; raises RuntimeError naming the file and the reason when it cannot be shown. No `box`: the
// picture at its own size.
QImage LoadPicture(const std::string& file, QSize box = QSize());

// A picture in a format Qt decodes itself ("bmp", "png"), read by that decoder alone.
QImage ReadWithOwnDecoder(QIODevice& device, const char* format);

}  // namespace bnx::qt
