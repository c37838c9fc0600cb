#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tk {

struct StoredLayout {
  std::string_view class_name;
  std::string_view text;
};

// One image of the application icon, square: size × size 0xAARRGGBB pixels with straight
// (not premultiplied) alpha, rows top to bottom, as X11 window managers read a window's icon;
// another backend converts them to its platform's form.
// The build decodes them from the icon's PNG files, so that the program decodes no image
// while it starts.
struct IconImage {
  int size;
  std::span<const std::uint32_t> pixels;
};
using IconImages = std::vector<IconImage>;

// What a program carries inside its executable: the layouts of its forms and its icon.
struct Resources {
  std::vector<StoredLayout> layouts;
  IconImages icon;

  // The layout stored for `class_name`; throws ELayoutError naming the class when none is.
  std::string_view LayoutOf(std::string_view class_name) const;
};

}  // namespace tk
