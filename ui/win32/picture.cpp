#include "ui/win32/picture.hpp"

#include <objidl.h>
// GDI+'s headers use min and max as Windows' own headers define them.
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <optional>
#include <string_view>

#include "core/errors.hpp"
#include "platform/last_error.hpp"
#include "platform/owned_handle_win32.hpp"
#include "ui/picture_size.hpp"

namespace bnx::win32 {
namespace {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

[[noreturn]] void Fail(const std::string& file, const std::string& reason) {
  throw RuntimeError("The picture " + file + " cannot be loaded: " + reason);
}

// GDI+ is started on first use and left running until the process ends.
void StartGdiplus() {
  static const bool started = [] {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return GdiplusStartup(&token, &input, nullptr) == Ok;
  }();
  (void)started;
}

// The picture file opened to read, shared with readers and writers; not valid when it cannot be opened.
FileHandle OpenToRead(const std::string& file) {
  return FileHandle(::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The file's bytes in a movable memory block, as a stream over it; its size from the header on the way.
IStream* ReadIntoStream(const std::string& file, std::optional<pictures::PixelSize>& headerSize) {
  FileHandle handle = OpenToRead(file);
  if (!handle.valid()) Fail(file, DescribeError(::GetLastError()));
  LARGE_INTEGER length;
  DWORD error = ERROR_SUCCESS;
  HGLOBAL memory = nullptr;
  if (!::GetFileSizeEx(handle.get(), &length)) {
    error = ::GetLastError();
  } else if (length.QuadPart > 0x7FFFFFFF) {
    error = ERROR_FILE_TOO_LARGE;
  } else {
    const DWORD size = static_cast<DWORD>(length.QuadPart);
    memory = ::GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
    void* bytes = memory != nullptr ? ::GlobalLock(memory) : nullptr;
    DWORD read = 0;
    if (bytes == nullptr) {
      error = ERROR_NOT_ENOUGH_MEMORY;
    } else if (!::ReadFile(handle.get(), bytes, size, &read, nullptr) || read != size) {
      error = read != size && ::GetLastError() == ERROR_SUCCESS ? ERROR_READ_FAULT : ::GetLastError();
    } else {
      headerSize = pictures::HeaderSize(std::string_view(static_cast<const char*>(bytes), size));
    }
    if (bytes != nullptr) ::GlobalUnlock(memory);
  }
  handle.Close();  // not held while the bytes are decoded
  IStream* stream = nullptr;
  if (error == ERROR_SUCCESS && FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    error = ERROR_NOT_ENOUGH_MEMORY;
  }
  if (error != ERROR_SUCCESS) {
    if (memory != nullptr) ::GlobalFree(memory);
    Fail(file, DescribeError(error));
  }
  return stream;
}

// A new 32-bit bitmap of the box's size, top row first, that a picture is drawn into; none when there is
// no memory for it.
HBITMAP BoxBitmap(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// A 32-bit bitmap of the box's size in the button-face colour, the picture drawn stretched over it.
HBITMAP DrawScaled(GpImage* image, UINT imageWidth, UINT imageHeight, int width, int height) {
  HBITMAP bitmap = BoxBitmap(width, height);
  if (bitmap == nullptr) return nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(dc, &graphics) == Ok) {
    GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    // Mirrored edges, so that stretching does not fade the border into what lies outside the picture.
    GpImageAttributes* attributes = nullptr;
    GdipCreateImageAttributes(&attributes);
    GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0, FALSE);
    GdipDrawImageRectRectI(graphics, image, 0, 0, width, height, 0, 0, static_cast<INT>(imageWidth),
                           static_cast<INT>(imageHeight), UnitPixel, attributes, nullptr, nullptr);
    GdipDisposeImageAttributes(attributes);
    GdipDeleteGraphics(graphics);
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return bitmap;
}

// A bitmap file of at most 24 bits a pixel (no transparency to keep), read by GDI itself and drawn
// stretched into a 32-bit bitmap of the box's size: GDI+ and the imaging codecs it loads are left for
// the formats that need them, which keeps them out of most starts. None for any other file.
std::optional<HBITMAP> LoadPlainBitmap(const std::string& file, int width, int height) {
  FileHandle handle = OpenToRead(file);
  if (!handle.valid()) return std::nullopt;
  unsigned char header[30] = {};
  DWORD got = 0;
  const bool read = ::ReadFile(handle.get(), header, sizeof header, &got, nullptr) && got == sizeof header;
  handle.Close();  // LoadImageA opens the file again
  // "BM", then a header of 40 bytes or more (not the old core header), and the bit count at 28.
  if (!read || header[0] != 'B' || header[1] != 'M' || (header[14] | header[15] << 8) < 40)
    return std::nullopt;
  const int bitCount = header[28] | header[29] << 8;
  if (bitCount == 0 || bitCount > 24) return std::nullopt;
  const std::optional<pictures::PixelSize> size =
      pictures::HeaderSize(std::string_view(reinterpret_cast<const char*>(header), sizeof header));
  if (!size || pictures::TooLarge(*size)) return std::nullopt;  // GDI+'s path tells why
  HBITMAP loaded = static_cast<HBITMAP>(
      ::LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (loaded == nullptr) return std::nullopt;
  BITMAP info{};
  ::GetObjectA(loaded, sizeof info, &info);
  HBITMAP bitmap = BoxBitmap(width, height);
  if (bitmap != nullptr) {
    HDC to = ::CreateCompatibleDC(nullptr);
    HDC from = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldTo = ::SelectObject(to, bitmap);
    HGDIOBJ oldFrom = ::SelectObject(from, loaded);
    ::SetStretchBltMode(to, HALFTONE);
    ::SetBrushOrgEx(to, 0, 0, nullptr);
    ::StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
    ::DeleteDC(from);
    ::DeleteDC(to);
  }
  ::DeleteObject(loaded);
  if (bitmap == nullptr) return std::nullopt;
  return bitmap;
}

}  // namespace

std::unique_ptr<Picture> Picture::Load(const std::string& file, int width, int height) {
  if (const std::optional<HBITMAP> plain = LoadPlainBitmap(file, std::max(width, 1), std::max(height, 1))) {
    return std::unique_ptr<Picture>(new Picture(*plain, std::max(width, 1), std::max(height, 1)));
  }
  StartGdiplus();
  std::optional<pictures::PixelSize> headerSize;
  IStream* stream = ReadIntoStream(file, headerSize);
  if (headerSize && pictures::TooLarge(*headerSize)) {
    stream->Release();
    Fail(file, pictures::TooLargeReason(*headerSize) + ".");
  }
  GpImage* image = nullptr;
  UINT imageWidth = 0;
  UINT imageHeight = 0;
  if (GdipLoadImageFromStream(stream, &image) != Ok || image == nullptr ||
      GdipGetImageWidth(image, &imageWidth) != Ok || GdipGetImageHeight(image, &imageHeight) != Ok ||
      imageWidth == 0 || imageHeight == 0) {
    if (image != nullptr) GdipDisposeImage(image);
    stream->Release();
    Fail(file, "it is no picture in a known format.");
  }
  // A format whose header was not read is refused once decoded.
  const pictures::PixelSize decoded{imageWidth, imageHeight};
  HBITMAP bitmap = pictures::TooLarge(decoded)
                       ? nullptr
                       : DrawScaled(image, imageWidth, imageHeight, std::max(width, 1), std::max(height, 1));
  GdipDisposeImage(image);
  stream->Release();
  if (pictures::TooLarge(decoded)) Fail(file, pictures::TooLargeReason(decoded) + ".");
  if (bitmap == nullptr) Fail(file, DescribeError(ERROR_NOT_ENOUGH_MEMORY));
  return std::unique_ptr<Picture>(new Picture(bitmap, std::max(width, 1), std::max(height, 1)));
}

Picture::~Picture() { ::DeleteObject(bitmap_); }

void Picture::Render(HDC dc, const RECT& box) const {
  HDC source = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(source, bitmap_);
  const int boxWidth = box.right - box.left;
  const int boxHeight = box.bottom - box.top;
  if (boxWidth == width_ && boxHeight == height_) {
    ::BitBlt(dc, box.left, box.top, width_, height_, source, 0, 0, SRCCOPY);
  } else {
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchBlt(dc, box.left, box.top, boxWidth, boxHeight, source, 0, 0, width_, height_, SRCCOPY);
  }
  ::SelectObject(source, old);
  ::DeleteDC(source);
}

}  // namespace bnx::win32
