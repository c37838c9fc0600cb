// Checks that a running window carries the icon installed in a hicolor theme directory.
// Reads the window's _NET_WM_ICON on stdin, as `xprop -notype -f _NET_WM_ICON 32c '=$0+\n'`
// prints it (width, height, then width x height ARGB pixels, for each image), and compares
// each image with <theme>/<W>x<H>/apps/<name>.png. Every carried size must be installed and
// every installed size carried.
//   usage: window_icon_matches <hicolor directory> <icon name>  < xprop-output
#include <QDir>
#include <QImage>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> ReadCardinals(std::istream& in) {
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  std::istringstream values(text.substr(text.find('=') + 1));
  std::vector<std::uint32_t> cardinals;
  for (std::uint64_t value = 0; values >> value;) {
    cardinals.push_back(static_cast<std::uint32_t>(value));
    if (values.peek() == ',') values.get();
  }
  return cardinals;
}

std::string SizeName(const QSize& size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Splits the property into its images; a property cut short is an error, since xprop
// silently truncates long values.
std::vector<QImage> CarriedImages(const std::vector<std::uint32_t>& icon) {
  std::vector<QImage> images;
  for (std::size_t at = 0; at < icon.size();) {
    if (icon.size() - at < 2) throw std::runtime_error("the property ends inside a header");
    const QSize size(static_cast<int>(icon[at]), static_cast<int>(icon[at + 1]));
    at += 2;
    const auto pixels = static_cast<std::size_t>(size.width()) * size.height();
    if (icon.size() - at < pixels) {
      throw std::runtime_error(SizeName(size) + ": the property ends after " +
                               std::to_string(icon.size() - at) + " of " + std::to_string(pixels) +
                               " pixels");
    }
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, icon[at++]);
    }
    images.push_back(image);
  }
  return images;
}

int CountDifferentPixels(const QImage& a, const QImage& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) ++different;
    }
  }
  return different;
}

// Empty when the installed file holds exactly the carried image, otherwise what is wrong.
std::string Mismatch(const QImage& carried, const QString& path) {
  const QImage installed(path);
  if (installed.isNull()) return "carried by the window, but " + path.toStdString() + " is missing";
  if (installed.size() != carried.size()) {
    return path.toStdString() + " is " + SizeName(installed.size());
  }
  // The window carries the file's own pixels, unpremultiplied alpha included.
  if (const int different =
          CountDifferentPixels(carried, installed.convertToFormat(QImage::Format_ARGB32))) {
    return std::to_string(different) + " pixels differ from " + path.toStdString();
  }
  return {};
}

std::set<std::string> InstalledSizes(const QDir& theme, const QString& file) {
  std::set<std::string> sizes;
  for (const QString& size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (theme.exists(size + "/apps/" + file)) sizes.insert(size.toStdString());
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: window_icon_matches <hicolor directory> <icon name> < xprop-output\n";
    return 2;
  }
  const QDir theme(argv[1]);
  const QString file = QString(argv[2]) + ".png";

  std::vector<QImage> carried;
  try {
    carried = CarriedImages(ReadCardinals(std::cin));
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  if (carried.empty()) {
    std::cerr << "the window carries no icon\n";
    return 1;
  }

  bool matches = true;
  std::set<std::string> carried_sizes;
  for (const QImage& image : carried) {
    const std::string size = SizeName(image.size());
    carried_sizes.insert(size);
    const std::string mismatch =
        Mismatch(image, theme.filePath(QString::fromStdString(size) + "/apps/" + file));
    if (mismatch.empty()) {
      std::cout << size << ": the window's image is the installed one\n";
    } else {
      std::cerr << size << ": " << mismatch << "\n";
      matches = false;
    }
  }
  for (const std::string& size : InstalledSizes(theme, file)) {
    if (!carried_sizes.contains(size)) {
      std::cerr << size << ": installed, but the window does not carry it\n";
      matches = false;
    }
  }
  return matches ? 0 : 1;
}
