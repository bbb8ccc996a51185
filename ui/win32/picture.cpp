#include "ui/win32/picture.hpp"

#include <objidl.h>
// GDI+'s headers use min and max as Windows' own headers define them.
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include "core/errors.hpp"
#include "platform/last_error.hpp"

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

// The file's bytes in a movable memory block, as a stream over it.
IStream* ReadIntoStream(const std::string& file) {
  HANDLE handle = ::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Fail(file, DescribeError(::GetLastError()));
  LARGE_INTEGER length;
  DWORD error = ERROR_SUCCESS;
  HGLOBAL memory = nullptr;
  if (!::GetFileSizeEx(handle, &length)) {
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
    } else if (!::ReadFile(handle, bytes, size, &read, nullptr) || read != size) {
      error = read != size && ::GetLastError() == ERROR_SUCCESS ? ERROR_READ_FAULT : ::GetLastError();
    }
    if (bytes != nullptr) ::GlobalUnlock(memory);
  }
  ::CloseHandle(handle);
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

}  // namespace

std::unique_ptr<Picture> Picture::Load(const std::string& file) {
  StartGdiplus();
  IStream* stream = ReadIntoStream(file);
  GpImage* image = nullptr;
  UINT width = 0;
  UINT height = 0;
  if (GdipLoadImageFromStream(stream, &image) != Ok || image == nullptr ||
      GdipGetImageWidth(image, &width) != Ok || GdipGetImageHeight(image, &height) != Ok || width == 0 ||
      height == 0) {
    if (image != nullptr) GdipDisposeImage(image);
    stream->Release();
    Fail(file, "it is no picture in a known format.");
  }
  return std::unique_ptr<Picture>(new Picture(stream, image));
}

Picture::~Picture() {
  GdipDisposeImage(static_cast<GpImage*>(image_));
  stream_->Release();
}

void Picture::Render(HDC dc, const RECT& box) const {
  auto* image = static_cast<GpImage*>(image_);
  UINT width = 0;
  UINT height = 0;
  GdipGetImageWidth(image, &width);
  GdipGetImageHeight(image, &height);
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(dc, &graphics) != Ok) return;
  GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
  GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
  // Mirrored edges, so that stretching does not fade the border into what lies outside the picture.
  GpImageAttributes* attributes = nullptr;
  GdipCreateImageAttributes(&attributes);
  GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0, FALSE);
  GdipDrawImageRectRectI(graphics, image, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0,
                         static_cast<INT>(width), static_cast<INT>(height), UnitPixel, attributes, nullptr,
                         nullptr);
  GdipDisposeImageAttributes(attributes);
  GdipDeleteGraphics(graphics);
}

}  // namespace bnx::win32
