#pragma once

#include <memory>
#include <string>

#include "platform/windows_api.hpp"

struct IPicture;

namespace bnx::win32 {

// A picture loaded from a file by OLE, which reads bitmaps, GIF and JPEG (and icons and metafiles).
class Picture {
 public:
  // Raises RuntimeError when the file cannot be read or is no picture OLE knows.
  static std::unique_ptr<Picture> Load(const std::string& file);

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Draws the whole picture stretched to fill `box`; its aspect ratio is not kept.
  void Render(HDC dc, const RECT& box) const;

 private:
  explicit Picture(IPicture* picture) : picture_(picture) {}
  IPicture* picture_;
};

}  // namespace bnx::win32
