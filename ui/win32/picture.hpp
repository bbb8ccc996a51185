#pragma once

#include <memory>
#include <string>

#include "platform/windows_api.hpp"

struct IStream;

namespace bnx::win32 {

// A picture loaded from a file by GDI+, which reads bitmaps, GIF, JPEG and PNG (and TIFF, icons and
// metafiles), so that a package's picture shows on Windows whatever common format its author chose.
// Only the picture scaled to the box it is shown in is kept; the file and its decoded image are freed
// once it is loaded.
class Picture {
 public:
  // The picture stretched to `width` x `height` pixels, its aspect ratio not kept. Raises RuntimeError
  // when the file cannot be read, is no picture GDI+ knows, or is larger than pictures::kLargestSide on
  // a side, which is refused before it is decoded.
  static std::unique_ptr<Picture> Load(const std::string& file, int width, int height);

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Draws the kept picture into `box`, stretched again if the box is of another size.
  void Render(HDC dc, const RECT& box) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  Picture(HBITMAP bitmap, int width, int height) : bitmap_(bitmap), width_(width), height_(height) {}
  HBITMAP bitmap_;  // 32 bits a pixel, over the button face where the picture is transparent
  int width_, height_;
};

}  // namespace bnx::win32
