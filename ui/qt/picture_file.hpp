#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace bnx::qt {

// The picture in the file at `path`, in whatever format its bytes are, whatever its name says; a null
// image when it cannot be read, with Qt's reason in `error`.
QImage ReadPictureFile(const QString& path, QString* error);

// A picture in a format Qt decodes itself ("bmp", "png"), read by that decoder alone.
QImage ReadWithOwnDecoder(QIODevice& device, const char* format);

}  // namespace bnx::qt
