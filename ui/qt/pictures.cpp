#include "ui/qt/pictures.hpp"

#include <QFile>
#include <QtEndian>
#include <cstdint>

#include "ui/qt/picture_file.hpp"

namespace bnx::qt {
namespace {

std::uint32_t U32(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}
std::uint16_t U16(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

bool Bit(const QByteArray& bytes, qsizetype rowStart, int x) {
  const auto byte = static_cast<unsigned char>(bytes[rowStart + x / 8]);
  return ((byte >> (7 - x % 8)) & 1) != 0;
}

}  // namespace

QPixmap ProgramIcon() {
  // Decoded once; each window gets a pixmap of its own.
  static const QImage icon = [] {
    QFile file(QStringLiteral(":/bnx/icon.png"));
    return file.open(QIODevice::ReadOnly) ? ReadWithOwnDecoder(file, "png") : QImage();
  }();
  return QPixmap::fromImage(icon);
}

CursorPicture ReadMonochromeCursor(const QByteArray& bytes) {
  // Directory (6 bytes), one 16-byte entry whose planes and bit-count fields hold the hot spot, then a
  // 1-bit bitmap of twice the picture's height: the colour rows, then the AND mask, each bottom row first.
  constexpr qsizetype kDirectory = 6, kEntry = 16, kInfoHeader = 40, kPalette = 8;
  if (bytes.size() < kDirectory + kEntry || U16(bytes, 0) != 0 || U16(bytes, 2) != 2 || U16(bytes, 4) < 1)
    return {};
  const QPoint hotSpot(U16(bytes, kDirectory + 4), U16(bytes, kDirectory + 6));
  const qsizetype offset = U32(bytes, kDirectory + 12);
  if (offset + kInfoHeader + kPalette > bytes.size() || U32(bytes, offset) != kInfoHeader ||
      U16(bytes, offset + 14) != 1) {
    return {};
  }
  const int width = static_cast<int>(U32(bytes, offset + 4));
  const int height = static_cast<int>(U32(bytes, offset + 8)) / 2;
  const qsizetype stride = (width + 31) / 32 * 4;
  const qsizetype colours = offset + kInfoHeader + kPalette;
  const qsizetype mask = colours + stride * height;
  if (width <= 0 || height <= 0 || mask + stride * height > bytes.size()) return {};

  auto paletteColour = [&](bool bit) {
    const qsizetype entry = offset + kInfoHeader + (bit ? 4 : 0);
    return qRgba(static_cast<unsigned char>(bytes[entry + 2]), static_cast<unsigned char>(bytes[entry + 1]),
                 static_cast<unsigned char>(bytes[entry]), 255);
  };
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    const qsizetype row = (height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const bool transparent = Bit(bytes, mask + row, x);
      image.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : paletteColour(Bit(bytes, colours + row, x)));
    }
  }
  return {image, hotSpot};
}

const CursorPicture& HandPicture() {
  // Decoded once, for the picHand picture and for every cursor made from it.
  static const CursorPicture hand = [] {
    QFile file(QStringLiteral(":/bnx/hand.cur"));
    return file.open(QIODevice::ReadOnly) ? ReadMonochromeCursor(file.readAll()) : CursorPicture{};
  }();
  return hand;
}

QCursor HandCursor() {
  const CursorPicture& hand = HandPicture();
  return QCursor(QPixmap::fromImage(hand.image), hand.hotSpot.x(), hand.hotSpot.y());
}

}  // namespace bnx::qt
