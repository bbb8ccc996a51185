#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPoint>

// The program's own pictures, drawn by resources/draw_pictures.py and built into the program.
namespace bnx::qt {

QPixmap ProgramIcon();  // 32 x 32, 16 colours with a mask

// A cursor file's first picture: black, white and transparent pixels, and where the pointer's tip is.
struct CursorPicture {
  QImage image;  // null when the bytes are no monochrome cursor file
  QPoint hotSpot;
};
CursorPicture ReadMonochromeCursor(const QByteArray& bytes);

const CursorPicture& HandPicture();  // the hand with the raised index finger
QCursor HandCursor();

}  // namespace bnx::qt
