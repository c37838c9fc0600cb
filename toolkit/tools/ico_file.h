#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// One image of a Windows icon: its side in pixels (1 to 256), the bytes of its PNG file, and
// its pixels as straight 0xAARRGGBB words, rows top to bottom (as ReadIconPng gives them).
struct IcoImage {
  int size = 0;
  std::string png;
  std::vector<std::uint32_t> pixels;
};

// The bytes of a .ico file holding `images` in their order. An image of 256 pixels is stored
// as its PNG file, as Windows has read them since Vista, which keeps the file small; smaller
// ones as 32-bit BGRA bitmaps with straight alpha and a 1-bit mask that marks the fully
// transparent pixels, which every Windows reads. Throws std::invalid_argument for a size
// outside 1 to 256, pixels that do not fill the image, or a 256-pixel image without its PNG.
std::string MakeIco(const std::vector<IcoImage>& images);

}  // namespace tk
