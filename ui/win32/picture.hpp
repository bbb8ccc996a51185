#pragma once

#include <memory>
#include <string>

#include "platform/windows_api.hpp"

struct IStream;

namespace bnx::win32 {

// A picture loaded from a file by GDI+, which reads bitmaps, GIF, JPEG and PNG (and TIFF, icons and
// metafiles), so that a package's picture shows on Windows whatever common format its author chose.
class Picture {
 public:
  // Raises RuntimeError when the file cannot be read or is no picture GDI+ knows.
  static std::unique_ptr<Picture> Load(const std::string& file);

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Draws the whole picture stretched to fill `box`; its aspect ratio is not kept.
  void Render(HDC dc, const RECT& box) const;

 private:
  Picture(IStream* stream, void* image) : stream_(stream), image_(image) {}
  IStream* stream_;  // GDI+ reads the image from it as it draws
  void* image_;      // GpImage
};

}  // namespace bnx::win32
