/*
 * Checks tk::ReadIconPng against small PNG files put together here byte by byte, so the expected
 * pixels do not depend on an image encoder. A PngFile turns packed rows into a whole file through
 * Chunk and PutBigEndian, Write stores it in the test's temporary directory, and the path goes to
 * the reader. One test compares decoded pixels for a table of formats; the other compares the
 * exact message of the exception for each file that must be refused.
 */
#include "toolkit/tools/icon_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// PNG stores its integers most significant byte first: 0x01020304 is appended as 01 02 03 04,
// whatever the machine's own byte order.
void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xff);
}

// The length counts the data alone, while the CRC covers type and data together, which is why the
// two are joined before the sum is taken.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  chunk += body;
  PutBigEndian(chunk, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  return chunk;
}

// A PNG file of `size` × `size` pixels whose rows hold `row_bytes`, already packed in the
// given depth and colour type, with `extra` chunks (PLTE, tRNS) before the data.
struct PngFile {
  int depth;
  int color_type;
  std::vector<std::string> row_bytes;
  std::string extra = {};

  std::string Bytes() const {
    // The number of rows serves as both width and height, so each row must hold exactly as many
    // pixels as there are rows.
    const auto size = static_cast<std::uint32_t>(row_bytes.size());
    std::string header;
    PutBigEndian(header, size);
    PutBigEndian(header, size);
    header += {static_cast<char>(depth), static_cast<char>(color_type), 0, 0, 0};
    std::string raw;
    for (const std::string& row : row_bytes) raw += '\0' + row;  // filter type None
    // compressBound gives the worst-case size for the buffer; compress then overwrites packed_size
    // with the length really used, and the resize below cuts off the unused tail.
    uLongf packed_size = compressBound(raw.size());
    std::string packed(packed_size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
             reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(packed_size);
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + extra + Chunk("IDAT", packed) +
           Chunk("IEND", "");
  }
};

std::string Write(const std::string& name, const std::string& bytes) {
  const std::string path = testing::TempDir() + "icon_png_test_" + name + ".png";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a caller can open the path.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Taking int lets the tables write values up to 255 in braces, which would be a narrowing error
// for a signed char.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes += static_cast<char>(value);
  return bytes;
}

struct Case {
  const char* name;
  PngFile file;
  std::vector<std::uint32_t> pixels;  // straight 0xAARRGGBB, rows top to bottom
};

// Every colour type and depth comes out as straight 8-bit ARGB with the stored values, and
// a translucent pixel keeps its full colour.
TEST(IconPng, DecodesEveryColourTypeToStraightArgbRowByRow) {
  // Each image is 2 x 2. In "palette2" the top row 0b0001'0000 holds the two-bit indices 0 and 1,
  // and the rest is padding. tRNS gives alpha 0 and 128 to those two entries; entries 2 and 3 have
  // none and stay opaque. In "rgb8_colour_key" tRNS names one colour as three 16-bit samples, 255,
  // 0, 0, so the red pixel gets alpha 0 but keeps its colour.
  const Case cases[] = {
      {"rgba8",
       {8, 6, {Bytes({255, 0, 0, 128, 0, 255, 255, 0}), Bytes({1, 2, 3, 255, 40, 50, 60, 7})}},
       {0x80ff0000, 0x0000ffff, 0xff010203, 0x0728323c}},
      {"rgb8",
       {8, 2, {Bytes({255, 0, 0, 0, 255, 0}), Bytes({0, 0, 255, 9, 8, 7})}},
       {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff090807}},
      {"rgb8_colour_key",
       {8,
        2,
        {Bytes({255, 0, 0, 0, 255, 0}), Bytes({0, 0, 255, 9, 8, 7})},
        Chunk("tRNS", Bytes({0, 255, 0, 0, 0, 0}))},
       {0x00ff0000, 0xff00ff00, 0xff0000ff, 0xff090807}},
      {"rgb16",
       {16,
        2,
        {Bytes({0xff, 0xff, 0x80, 0x80, 0, 0, 0, 0, 0x12, 0x12, 0xff, 0xff}),
         Bytes({0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x7f, 0x7f, 0, 0, 0x40, 0x40})}},
       {0xffff8000, 0xff0012ff, 0xff010203, 0xff7f0040}},
      {"gray8",
       {8, 0, {Bytes({0, 255}), Bytes({0x40, 0x99})}},
       {0xff000000, 0xffffffff, 0xff404040, 0xff999999}},
      {"gray1",
       {1, 0, {Bytes({0b0100'0000}), Bytes({0b1000'0000})}},
       {0xff000000, 0xffffffff, 0xffffffff, 0xff000000}},
      {"gray_alpha8",
       {8, 4, {Bytes({10, 0, 20, 255}), Bytes({30, 128, 40, 1})}},
       {0x000a0a0a, 0xff141414, 0x801e1e1e, 0x01282828}},
      {"palette2",
       {2,
        3,
        {Bytes({0b0001'0000}), Bytes({0b1011'0000})},
        Chunk("PLTE", Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3})) +
            Chunk("tRNS", Bytes({0, 128}))},
       {0x00ff0000, 0x8000ff00, 0xff0000ff, 0xff010203}},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.file.Bytes());
    EXPECT_EQ(tk::ReadIconPng(path, 2), c.pixels) << c.name;
  }
}

TEST(IconPng, RefusesAFileThatIsNotTheNamedSizeOrNotAPng) {
  const std::string two_by_two =
      Write("two_by_two", PngFile{8, 0, {Bytes({0, 0}), Bytes({0, 0})}, {}}.Bytes());
  const std::string not_png = Write("not_png", "GIF89a, not a PNG file");
  const struct {
    std::string path;
    int size;
    std::string message;
  } refusals[] = {
      {two_by_two, 3, two_by_two + ": the image is 2 x 2, not 3 x 3"},
      {not_png, 2, not_png + ": Not a PNG file"},
      {not_png + ".missing", 2, "cannot read " + not_png + ".missing"},
  };
  for (const auto& refusal : refusals) {
    try {
      tk::ReadIconPng(refusal.path, refusal.size);
      // Reached only when nothing was thrown; without it a file wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << refusal.path << " was read";
    } catch (const std::runtime_error& failure) {
      EXPECT_EQ(failure.what(), refusal.message);
    }
  }
}

}  // namespace
