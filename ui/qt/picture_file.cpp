#include "ui/qt/picture_file.hpp"

#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include "core/errors.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {
namespace {

// A bitmap or PNG by its first bytes: formats that Qt decodes itself.
const char* OwnFormatOf(const QByteArray& head) {
  if (head.startsWith("BM")) return "bmp";
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  return nullptr;
}

}  // namespace

QImage ReadWithOwnDecoder(QIODevice& device, const char* format) {
  // Without content detection, which loads every image format plugin to show it the bytes first (about
  // 1 ms at start-up), although none of them reads these formats.
  QImageReader reader(&device, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QImage ReadPictureFile(const QString& path, QString* error) {
  if (QFile file(path); file.open(QIODevice::ReadOnly)) {
    if (const char* format = OwnFormatOf(file.peek(8))) {
      QImage image = ReadWithOwnDecoder(file, format);
      if (!image.isNull()) return image;
    }
  }
  // Every other format, and a file that only begins like one of those: the plugins are asked too, and
  // the error is the one Qt gives for the file.
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull() && error != nullptr) *error = reader.errorString();
  return image;
}

QImage LoadPicture(const std::string& file) {
  QString error;
  QImage image = ReadPictureFile(NativePath(file), &error);
  if (image.isNull()) {
    throw RuntimeError("The picture " + file + " cannot be loaded: " + error.toStdString() + ".");
  }
  return image;
}

}  // namespace bnx::qt
