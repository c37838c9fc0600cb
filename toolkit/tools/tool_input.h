#pragma once

// What the build's host tools read: whole files, and icon arguments SIZE=FILE.
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace tk {

// The file's bytes; throws std::runtime_error when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SizedPath {
  int size;
  std::string path;
};

// "SIZE=FILE" taken apart; nullopt without a size before an '='. A size that is no number
// throws std::invalid_argument.
inline std::optional<SizedPath> ParseSizedPath(const std::string& argument) {
  const std::size_t eq = argument.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  return SizedPath{std::stoi(argument.substr(0, eq)), argument.substr(eq + 1)};
}

}  // namespace tk
