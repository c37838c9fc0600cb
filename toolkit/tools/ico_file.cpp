#include "ico_file.h"

#include <stdexcept>

namespace tk {

namespace {

constexpr int kStoredAsPng = 256;
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8 & 0xff);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

// A 32-bit bitmap as an icon resource holds it: the header (its height counts the colour
// rows and the mask rows together), the BGRA rows bottom to top, then the mask rows bottom
// to top, one bit a pixel, each row padded to 4 bytes; a set bit lets the screen show through.
std::string Dib(const IcoImage& image) {
  const auto size = static_cast<std::uint32_t>(image.size);
  const std::uint32_t mask_stride = (size + 31) / 32 * 4;
  const std::uint32_t colour_bytes = size * size * 4;
  const std::uint32_t mask_bytes = mask_stride * size;

  std::string dib;
  dib.reserve(kInfoHeaderSize + colour_bytes + mask_bytes);
  Put32(dib, kInfoHeaderSize);
  Put32(dib, size);
  Put32(dib, size * 2);
  Put16(dib, 1);   // planes
  Put16(dib, 32);  // bits per pixel
  Put32(dib, 0);   // BI_RGB
  Put32(dib, colour_bytes + mask_bytes);
  for (int unused = 0; unused < 4; ++unused) Put32(dib, 0);  // resolution, palette

  for (std::uint32_t row = size; row-- > 0;) {
    for (std::uint32_t x = 0; x < size; ++x) {
      const std::uint32_t argb = image.pixels[row * size + x];
      dib += static_cast<char>(argb & 0xff);
      dib += static_cast<char>(argb >> 8 & 0xff);
      dib += static_cast<char>(argb >> 16 & 0xff);
      dib += static_cast<char>(argb >> 24);
    }
  }
  for (std::uint32_t row = size; row-- > 0;) {
    std::string bits(mask_stride, '\0');
    for (std::uint32_t x = 0; x < size; ++x) {
      if (image.pixels[row * size + x] >> 24 == 0) bits[x / 8] |= static_cast<char>(0x80 >> x % 8);
    }
    dib += bits;
  }
  return dib;
}

}  // namespace

std::string MakeIco(const std::vector<IcoImage>& images) {
  std::vector<std::string> stored;
  for (const IcoImage& image : images) {
    if (image.size < 1 || image.size > 256) {
      throw std::invalid_argument("an icon image is 1 to 256 pixels, not " +
                                  std::to_string(image.size));
    }
    if (image.pixels.size() != static_cast<std::size_t>(image.size) * image.size) {
      throw std::invalid_argument("the " + std::to_string(image.size) +
                                  "-pixel image has the wrong number of pixels");
    }
    if (image.size == kStoredAsPng && image.png.empty()) {
      throw std::invalid_argument("the 256-pixel image is stored as PNG and needs its file");
    }
    stored.push_back(image.size == kStoredAsPng ? image.png : Dib(image));
  }

  std::string ico;
  Put16(ico, 0);  // reserved
  Put16(ico, 1);  // an icon, not a cursor
  Put16(ico, static_cast<std::uint32_t>(images.size()));
  auto offset = static_cast<std::uint32_t>(kDirectorySize + kEntrySize * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int side = images[i].size == 256 ? 0 : images[i].size;  // 0 stands for 256
    ico += static_cast<char>(side);
    ico += static_cast<char>(side);
    ico += '\0';     // no palette
    ico += '\0';     // reserved
    Put16(ico, 1);   // planes
    Put16(ico, 32);  // bits per pixel
    Put32(ico, static_cast<std::uint32_t>(stored[i].size()));
    Put32(ico, offset);
    offset += static_cast<std::uint32_t>(stored[i].size());
  }
  for (const std::string& data : stored) ico += data;
  return ico;
}

}  // namespace tk
