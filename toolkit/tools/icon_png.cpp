#include "icon_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tk {

namespace {

// libpng leaves a failing read by longjmp; its message is kept here for the exception.
struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  char failure[160] = "";
};

void OnError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(reader->failure, sizeof reader->failure, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Reads the image as rows of 8-bit R, G, B, A into `rgba`. No object with a destructor is
// created in this frame, since a failure leaves it by longjmp.
bool ReadRgba(Reader& reader, std::FILE* file, int size, std::vector<png_byte>& rgba,
              std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_init_io(reader.png, file);
  png_read_info(reader.png, reader.info);
  const png_uint_32 width = png_get_image_width(reader.png, reader.info);
  const png_uint_32 height = png_get_image_height(reader.png, reader.info);
  if (width != static_cast<png_uint_32>(size) || height != static_cast<png_uint_32>(size)) {
    std::snprintf(reader.failure, sizeof reader.failure, "the image is %u x %u, not %d x %d",
                  static_cast<unsigned>(width), static_cast<unsigned>(height), size, size);
    return false;
  }
  png_set_expand(reader.png);  // palette to RGB, gray under 8 bits to 8, tRNS to alpha
  png_set_scale_16(reader.png);
  png_set_gray_to_rgb(reader.png);
  png_set_add_alpha(reader.png, 0xff, PNG_FILLER_AFTER);  // opaque where the file has no alpha
  png_set_interlace_handling(reader.png);
  png_read_update_info(reader.png, reader.info);
  const std::size_t stride = static_cast<std::size_t>(size) * 4;
  if (png_get_rowbytes(reader.png, reader.info) != stride) {
    std::snprintf(reader.failure, sizeof reader.failure, "unexpected row size after expansion");
    return false;
  }
  rgba.resize(stride * static_cast<std::size_t>(size));
  rows.resize(static_cast<std::size_t>(size));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgba.data() + y * stride;
  png_read_image(reader.png, rows.data());
  png_read_end(reader.png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint32_t> ReadIconPng(const std::string& path, int size) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) throw std::runtime_error("cannot read " + path);
  Reader reader;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  if (reader.png) reader.info = png_create_info_struct(reader.png);
  std::vector<png_byte> rgba;
  std::vector<png_bytep> rows;
  const bool read = reader.info && ReadRgba(reader, file.get(), size, rgba, rows);
  png_destroy_read_struct(&reader.png, &reader.info, nullptr);
  if (!read) {
    throw std::runtime_error(path + ": " + (reader.failure[0] ? reader.failure : "out of memory"));
  }

  std::vector<std::uint32_t> pixels;
  pixels.reserve(rows.size() * rows.size());
  for (std::size_t at = 0; at < rgba.size(); at += 4) {
    pixels.push_back(std::uint32_t{rgba[at + 3]} << 24 | std::uint32_t{rgba[at]} << 16 |
                     std::uint32_t{rgba[at + 1]} << 8 | std::uint32_t{rgba[at + 2]});
  }
  return pixels;
}

}  // namespace tk
