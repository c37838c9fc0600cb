/*
 * Finds a form's layout by exact class name; of several entries for one class the first wins.
 */
#include "resources.h"

#include <string>

#include "errors.h"

namespace tk {

std::string_view Resources::LayoutOf(std::string_view class_name) const {
  for (const StoredLayout& layout : layouts) {
    if (layout.class_name == class_name) return layout.text;
  }
  throw ELayoutError("No stored layout for the form class " + std::string(class_name));
}

}  // namespace tk
