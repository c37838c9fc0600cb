#include "toolkit/tools/ico_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/tools/icon_png.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Get16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at))) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + 1))) << 8;
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  return Get16(bytes, at) | Get16(bytes, at + 2) << 16;
}

std::string Quoted(const std::string& path) {
  std::string quoted = "'";
  quoted += path;
  quoted += '\'';
  return quoted;
}

std::string IconPath(int size) {
  return std::string(AIMCLICK_ICON_DIR) + "/aimclick-" + std::to_string(size) + ".png";
}

struct Entry {
  int size;  // from the directory: a 0 byte stands for 256
  std::uint32_t planes;
  std::uint32_t bits;
  std::string data;
};

// Reads a .ico file's directory and the data each entry points at, failing the test on a
// malformed header or an entry that reaches outside the file.
std::vector<Entry> ReadIco(const std::string& ico) {
  EXPECT_EQ(Get16(ico, 0), 0u) << "reserved";
  EXPECT_EQ(Get16(ico, 2), 1u) << "type: icon";
  std::vector<Entry> entries;
  for (std::uint32_t i = 0, count = Get16(ico, 4); i < count; ++i) {
    const std::size_t at = 6 + 16 * i;
    const int width = static_cast<unsigned char>(ico.at(at));
    EXPECT_EQ(ico.at(at + 1), ico.at(at)) << "square";
    EXPECT_EQ(ico.at(at + 2), 0) << "no palette";
    const std::uint32_t length = Get32(ico, at + 8);
    const std::uint32_t offset = Get32(ico, at + 12);
    EXPECT_LE(std::size_t{offset} + length, ico.size()) << "entry " << i;
    entries.push_back({width == 0 ? 256 : width, Get16(ico, at + 4), Get16(ico, at + 6),
                       ico.substr(offset, length)});
  }
  return entries;
}

// The pixels of a 32-bit icon bitmap as 0xAARRGGBB, rows top to bottom, and its mask as one
// flag a pixel, after checking the header against the image's size.
struct Dib {
  std::vector<std::uint32_t> pixels;
  std::vector<bool> transparent;
};

Dib ReadDib(const std::string& dib, int size) {
  const auto side = static_cast<std::uint32_t>(size);
  const std::uint32_t mask_stride = (side + 31) / 32 * 4;
  EXPECT_EQ(Get32(dib, 0), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(Get32(dib, 4), side);
  EXPECT_EQ(Get32(dib, 8), 2 * side) << "colour and mask rows";
  EXPECT_EQ(Get16(dib, 12), 1u);
  EXPECT_EQ(Get16(dib, 14), 32u);
  EXPECT_EQ(Get32(dib, 16), 0u) << "BI_RGB";
  EXPECT_EQ(dib.size(), 40 + side * side * 4 + mask_stride * side);
  Dib read{std::vector<std::uint32_t>(side * side), std::vector<bool>(side * side)};
  const std::size_t mask = 40 + std::size_t{side} * side * 4;
  for (std::uint32_t y = 0; y < side; ++y) {
    const std::uint32_t stored_row = side - 1 - y;  // bottom to top
    for (std::uint32_t x = 0; x < side; ++x) {
      const std::size_t at = 40 + (stored_row * side + x) * 4;
      const auto byte = [&](std::size_t i) { return std::uint32_t{std::uint8_t(dib.at(at + i))}; };
      read.pixels[y * side + x] = byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
      read.transparent[y * side + x] =
          (std::uint8_t(dib.at(mask + stored_row * mask_stride + x / 8)) & (0x80 >> x % 8)) != 0;
    }
  }
  return read;
}

// The build's icon: icoc run on the six PNG files as the Windows build runs it.
TEST(Icoc, StoresTheLargestImageAsItsPngAndTheOthersAs32BitBitmapsWithAlpha) {
  const int sizes[] = {256, 128, 64, 48, 32, 16};
  const std::string output = testing::TempDir() + "ico_file_test.ico";
  std::string command = Quoted(AIMCLICK_ICOC);
  command += ' ';
  command += Quoted(output);
  for (const int size : sizes) command += ' ' + std::to_string(size) + '=' + Quoted(IconPath(size));
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::vector<Entry> entries = ReadIco(ReadFile(output));
  ASSERT_EQ(entries.size(), std::size(sizes));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(entry.size, sizes[i]);
    EXPECT_EQ(entry.planes, 1u);
    EXPECT_EQ(entry.bits, 32u);
    if (entry.size == 256) {
      EXPECT_EQ(entry.data, ReadFile(IconPath(256))) << "the PNG file, byte for byte";
      continue;
    }
    const std::vector<std::uint32_t> expected = tk::ReadIconPng(IconPath(entry.size), entry.size);
    const Dib dib = ReadDib(entry.data, entry.size);
    EXPECT_EQ(dib.pixels, expected);
    std::vector<bool> clear(expected.size());
    bool translucent = false;
    for (std::size_t p = 0; p < expected.size(); ++p) {
      clear[p] = expected[p] >> 24 == 0;
      translucent = translucent || (expected[p] >> 24 != 0 && expected[p] >> 24 != 0xff);
    }
    EXPECT_EQ(dib.transparent, clear);
    EXPECT_TRUE(translucent) << "the artwork's soft edge, which only alpha keeps";
  }
}

// The byte order no reader of ours could get wrong the same way: blue first, bottom row first,
// the mask's first pixel in the high bit of each row of four bytes.
TEST(MakeIco, WritesATwoPixelBitmapBottomUpInBgraWithItsMask) {
  const std::string ico = tk::MakeIco({{2, "", {0x80112233, 0x00445566, 0xff778899, 0x01aabbcc}}});
  const std::string expected_directory(
      "\0\0\1\0\1\0"
      "\2\2\0\0\1\0\x20\0\x40\0\0\0\x16\0\0\0",
      22);
  const std::string expected_header("\x28\0\0\0\2\0\0\0\4\0\0\0\1\0\x20\0\0\0\0\0\x18\0\0\0", 24);
  const std::string expected_rows(
      "\x99\x88\x77\xff\xcc\xbb\xaa\x01"  // the bottom row
      "\x33\x22\x11\x80\x66\x55\x44\x00"  // the top row
      "\0\0\0\0"                          // mask, bottom row: nothing transparent
      "\x40\0\0\0",                       // mask, top row: the second pixel
      24);
  EXPECT_EQ(ico, expected_directory + expected_header + std::string(16, '\0') + expected_rows);
}

TEST(MakeIco, RefusesSizesAnIconCannotHoldPixelsThatDoNotFillTheImageAndAMissingPng) {
  const tk::IcoImage refused[] = {
      {0, "", {}},
      {257, "", std::vector<std::uint32_t>(257 * 257)},
      {16, "", std::vector<std::uint32_t>(16 * 15)},
      {256, "", std::vector<std::uint32_t>(256 * 256)},
  };
  for (const tk::IcoImage& image : refused) {
    EXPECT_THROW(tk::MakeIco({image}), std::invalid_argument) << image.size;
  }
}

}  // namespace
