/*
 * Compares the icon images embedded in the program with the PNG files they should match, row by
 * row, and then checks that exactly the expected sizes were seen.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <set>

#include "program_resources.h"

namespace {

TEST(ProgramIcon, CarriesEachImageOfThePngFilesPixelForPixel) {
  std::set<int> sizes;
  for (const tk::IconImage& image : ProgramResources().icon) {
    sizes.insert(image.size);
    const QString path = QString(AIMCLICK_ICON_DIR "/aimclick-%1.png").arg(image.size);
    // Both sides need 32-bit ARGB words for the comparison below. A file that cannot be loaded
    // gives a null image, which the size check then rejects.
    const QImage png = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), QSize(image.size, image.size)) << path.toStdString();
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.size) * image.size);
    for (int y = 0; y < image.size; ++y) {
      const auto* expected = reinterpret_cast<const std::uint32_t*>(png.constScanLine(y));
      const auto row = image.pixels.subspan(static_cast<std::size_t>(y) * image.size, image.size);
      ASSERT_TRUE(std::equal(row.begin(), row.end(), expected)) << image.size << " px, row " << y;
    }
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 64, 128, 256}));
}

}  // namespace
