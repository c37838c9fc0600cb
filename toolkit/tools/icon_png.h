#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// The pixels of the PNG file at `path`, which must be a `size` × `size` image: straight
// (not premultiplied) 0xAARRGGBB words, rows top to bottom, whatever the file's colour type
// and bit depth. The stored values are kept as they are: no gamma or colour conversion.
// Throws std::runtime_error naming the file and the reason.
std::vector<std::uint32_t> ReadIconPng(const std::string& path, int size);

}  // namespace tk
