// Build-time icon compiler: writes the Windows program's .ico from the icon's PNG files, one
// per size. It runs on the build machine, like layoutc.
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ico_file.h"
#include "icon_png.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
      const std::string argument = argv[i];
      const std::size_t eq = argument.find('=');
      if (eq == std::string::npos || eq == 0) return Usage();
      const int size = std::stoi(argument.substr(0, eq));
      const std::string path = argument.substr(eq + 1);
      // Decoding checks the file and its size even where the PNG itself is stored.
      images.push_back({size, ReadFile(path), tk::ReadIconPng(path, size)});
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
