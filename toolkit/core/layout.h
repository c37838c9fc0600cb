#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// One value on the right of "Name = value": a whole number, a double-quoted UTF-8 string,
// or an identifier (a colour, a handler, True/False, an enumeration value).
struct LayoutValue {
  enum class Kind { Integer, String, Identifier };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::string text;  // the string's contents or the identifier
};

struct LayoutProperty {
  std::string name;
  LayoutValue value;
  int line = 0;
};

// "Name: Class { ... }": a form, or a component inside it.
struct LayoutNode {
  std::string name;
  std::string class_name;
  int line = 0;
  std::vector<LayoutProperty> properties;
  std::vector<LayoutNode> children;
};

// Parses a stored layout: exactly one "form Name: Class { ... }" block whose body holds
// "Property = value" lines and nested "Name: Class { ... }" blocks. '#' starts a comment line.
// Throws ELayoutError with the line number and the reason.
LayoutNode ParseLayout(std::string_view text);

}  // namespace tk
