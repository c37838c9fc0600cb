#include "win32_icon.h"

#include <cstring>

namespace tk {
namespace {

// The smallest image at least `size` pixels, or the largest one; nullptr when there is none.
const IconImage* ImageFor(const IconImages& images, int size) {
  const IconImage* best = nullptr;
  for (const IconImage& image : images) {
    if (image.size >= size && (best == nullptr || image.size < best->size)) best = &image;
  }
  if (best != nullptr) return best;
  for (const IconImage& image : images) {
    if (best == nullptr || image.size > best->size) best = &image;
  }
  return best;
}

// The stored 0xAARRGGBB words with straight alpha are the bytes of a top-down 32-bit DIB with
// alpha, which is what a colour icon holds; the mask is unused then.
HICON MakeIcon(const IconImage& image) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = image.size;
  header.bV5Height = -image.size;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                   DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (color == nullptr) return nullptr;
  std::memcpy(bits, image.pixels.data(), image.pixels.size_bytes());
  HBITMAP mask = CreateBitmap(image.size, image.size, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

}  // namespace

Win32Icon::Win32Icon(const IconImages& images) {
  if (const IconImage* image = ImageFor(images, GetSystemMetrics(SM_CXICON)))
    big_ = MakeIcon(*image);
  if (const IconImage* image = ImageFor(images, GetSystemMetrics(SM_CXSMICON))) {
    small_ = MakeIcon(*image);
  }
}

Win32Icon::~Win32Icon() {
  if (big_ != nullptr) DestroyIcon(big_);
  if (small_ != nullptr) DestroyIcon(small_);
}

void Win32Icon::SetOn(HWND window) const {
  if (big_ != nullptr) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_));
  if (small_ != nullptr) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_));
  }
}

}  // namespace tk
