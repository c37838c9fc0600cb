// Build-time icon compiler: writes the Windows program's .ico from the icon's PNG files, one
// per size. It runs on the build machine, like layoutc.
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ico_file.h"
#include "icon_png.h"
#include "tool_input.h"

namespace {

int Usage() {
  std::cerr << "usage: icoc OUT.ico SIZE=FILE.png...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::vector<tk::IcoImage> images;
  try {
    for (int i = 2; i < argc; ++i) {
      const std::optional<tk::SizedPath> icon = tk::ParseSizedPath(argv[i]);
      if (!icon) return Usage();
      // Decoding checks the file and its size even where the PNG itself is stored.
      images.push_back(
          {icon->size, tk::ReadWholeFile(icon->path), tk::ReadIconPng(icon->path, icon->size)});
    }
    const std::string ico = tk::MakeIco(images);
    std::ofstream out(argv[1], std::ios::binary);
    out << ico;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "icoc: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
