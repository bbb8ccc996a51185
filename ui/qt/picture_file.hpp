#pragma once

#include <QImage>
#include <QString>
#include <string>

class QIODevice;

namespace bnx::qt {

// The picture in the file at `path`, in whatever format its bytes are, whatever its name says; a null
// image when it cannot be read, with Qt's reason in `error`.
QImage ReadPictureFile(const QString& path, QString* error);

// The picture in the file of the installer's path `file` (see NativePath); raises RuntimeError naming the
// file and Qt's reason when it cannot be read.
QImage LoadPicture(const std::string& file);

// A picture in a format Qt decodes itself ("bmp", "png"), read by that decoder alone.
QImage ReadWithOwnDecoder(QIODevice& device, const char* format);

}  // namespace bnx::qt
