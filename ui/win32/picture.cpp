#include "ui/win32/picture.hpp"

#include <ole2.h>
#include <olectl.h>

#include "core/errors.hpp"
#include "platform/last_error.hpp"

namespace bnx::win32 {
namespace {

[[noreturn]] void Fail(const std::string& file, unsigned long code) {
  throw RuntimeError("The picture " + file + " cannot be loaded: " + DescribeError(code));
}

// The file's bytes in a movable memory block, as OLE's picture loader reads them from a stream.
HGLOBAL ReadIntoGlobal(const std::string& file, DWORD& size) {
  HANDLE handle = ::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Fail(file, ::GetLastError());
  LARGE_INTEGER length;
  if (!::GetFileSizeEx(handle, &length) || length.QuadPart > 0x7FFFFFFF) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    Fail(file, error != ERROR_SUCCESS ? error : ERROR_FILE_TOO_LARGE);
  }
  size = static_cast<DWORD>(length.QuadPart);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
  void* bytes = memory != nullptr ? ::GlobalLock(memory) : nullptr;
  DWORD read = 0;
  const bool ok = bytes != nullptr && ::ReadFile(handle, bytes, size, &read, nullptr) && read == size;
  const DWORD error = ok ? ERROR_SUCCESS : (bytes == nullptr ? ERROR_NOT_ENOUGH_MEMORY : ::GetLastError());
  if (bytes != nullptr) ::GlobalUnlock(memory);
  ::CloseHandle(handle);
  if (!ok) {
    if (memory != nullptr) ::GlobalFree(memory);
    Fail(file, error != ERROR_SUCCESS ? error : ERROR_READ_FAULT);
  }
  return memory;
}

}  // namespace

std::unique_ptr<Picture> Picture::Load(const std::string& file) {
  DWORD size = 0;
  HGLOBAL memory = ReadIntoGlobal(file, size);
  IStream* stream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    ::GlobalFree(memory);
    Fail(file, ERROR_NOT_ENOUGH_MEMORY);
  }
  IPicture* picture = nullptr;
  const HRESULT result = ::OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(result) || picture == nullptr) Fail(file, static_cast<unsigned long>(result));
  return std::unique_ptr<Picture>(new Picture(picture));
}

Picture::~Picture() { picture_->Release(); }

void Picture::Render(HDC dc, const RECT& box) const {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  // Picture units run upwards: start at the top edge and step down.
  picture_->Render(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, height, width,
                   -height, nullptr);
}

}  // namespace bnx::win32
