#include "ui/qt/picture_file.hpp"

#include <fcntl.h>

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cstring>

#include "core/errors.hpp"
#include "platform/path_resolution_posix.hpp"
#include "ui/picture_size.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {
namespace {

// A bitmap or PNG by its first bytes: formats that Qt decodes itself.
const char* OwnFormatOf(const QByteArray& head) {
  if (head.startsWith("BM")) return "bmp";
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  return nullptr;
}

// Room for the largest picture shown at 8 bytes a pixel (16-bit PNGs), while it is decoded to be scaled;
// Qt's own limit is below what a picture of 6000 x 6000 needs.
constexpr int kDecodeLimitMegabytes =
    static_cast<int>(pictures::kLargestSide * pictures::kLargestSide * 8 / (1024 * 1024)) + 1;

// Opened by its bytes: a name that is no UTF-8 cannot pass through a QString unchanged.
bool OpenByBytes(QFile& file, const std::string& nativeFile, QString* error) {
  const int fd = ::open(nativeFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (error != nullptr) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  return true;
}

bool TooLarge(QSize size) { return pictures::TooLarge({size.width(), size.height()}); }

QString TooLargeReason(QSize size) {
  return QString::fromStdString(pictures::TooLargeReason({size.width(), size.height()}));
}

// Sets `refused` when the picture is too large to be shown, which no other reader would change.
QImage Read(QImageReader& reader, QSize box, QString* error, bool& refused) {
  reader.setAllocationLimit(kDecodeLimitMegabytes);
  const QSize size = reader.size();  // from the header, where the format has one
  refused = TooLarge(size);
  if (refused) {
    if (error != nullptr) *error = TooLargeReason(size);
    return {};
  }
  QImage image = reader.read();
  if (image.isNull()) {
    if (error != nullptr) *error = reader.errorString();
    return {};
  }
  refused = TooLarge(image.size());
  if (refused) {
    if (error != nullptr) *error = TooLargeReason(image.size());
    return {};
  }
  // Read whole, then scaled: Qt's scaled reading and its smooth scaling both lose the colours of a
  // picture with a palette of few bits, which gets its colours first. The whole picture is freed here;
  // only what fits the box is kept.
  if (box.isValid() && (image.width() > box.width() || image.height() > box.height())) {
    if (image.colorCount() > 0) {
      image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    image = image.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

}  // namespace

QImage ReadWithOwnDecoder(QIODevice& device, const char* format) {
  // Without content detection, which loads every image format plugin to show it the bytes first (about
  // 1 ms at start-up), although none of them reads these formats.
  QImageReader reader(&device, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QImage ReadPictureFile(const std::string& nativeFile, QSize box, QString* error) {
  QFile file;
  if (!OpenByBytes(file, nativeFile, error)) return {};
  bool refused = false;
  if (const char* format = OwnFormatOf(file.peek(8))) {
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    QImage image = Read(reader, box, error, refused);
    if (!image.isNull() || refused) return image;
    if (!file.seek(0)) return {};
  }
  // Every other format, and a file that only begins like one of those: the plugins are asked too, and
  // the error is the one Qt gives for the file.
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  return Read(reader, box, error, refused);
}

QImage LoadPicture(const std::string& file, QSize box) {
  QString error;
  QImage image = ReadPictureFile(ResolvePosixPath(file), box, &error);
  if (image.isNull()) {
    throw RuntimeError("The picture " + file + " cannot be loaded: " + error.toStdString() + ".");
  }
  return image;
}

}  // namespace bnx::qt
