/*
 * Tells the game's child windows apart by comparing their live geometry with the sizes in the
 * layout resource, so the probe holds no copy of those numbers. A window may match more than one
 * test, and the last match in child order wins, so the sizes have to differ for the result to be
 * right.
 */
#include "game_controls.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "program_resources.h"
#include "toolkit/core/layout.h"

namespace {

// A whole-number property of component `name` in the game's stored layout; -1 when unset.
int PropertyOf(const tk::LayoutNode& form, std::string_view name, std::string_view property) {
  for (const tk::LayoutNode& component : form.children) {
    if (component.name != name) continue;
    for (const tk::LayoutProperty& set : component.properties) {
      if (set.name == property) return static_cast<int>(set.value.integer);
    }
    // An unset size cannot match by accident, since no window has a width or height of -1.
    return -1;
  }
  // Unlike an unset property, a missing component means the layout and this code disagree, so the
  // search stops with an error.
  throw std::runtime_error("the game's layout has no " + std::string(name));
}

}  // namespace

GameControls FindControls(const XSession& x, Window game_window) {
  const tk::LayoutNode form = tk::ParseLayout(ProgramResources().LayoutOf("TForm1"));
  const auto sized = [&form](const Rect& geometry, std::string_view name) {
    return geometry.width == PropertyOf(form, name, "Width") &&
           geometry.height == PropertyOf(form, name, "Height");
  };
  GameControls found;
  for (const Window child : x.ChildrenOf(game_window)) {
    const auto geometry = x.GeometryOf(child);
    // A child whose geometry cannot be had is passed over; if it was a needed one, the check after
    // the loop throws.
    if (!geometry) continue;
    if (sized(*geometry, "Button1")) found.target = child;
    if (sized(*geometry, "Button2")) found.start_button = child;
    // The box's height follows its font.
    if (geometry->width == PropertyOf(form, "Edit1", "Width")) found.score_box = child;
  }
  if (found.target == 0 || found.start_button == 0 || found.score_box == 0) {
    throw std::runtime_error(
        "the game's window lacks the target, the start button or the score box");
  }
  return found;
}

Window OnlyChild(const XSession& x, Window window) {
  const auto children = x.ChildrenOf(window);
  if (children.size() != 1) throw std::runtime_error("expected a window with exactly one child");
  return children.front();
}
