#include "game_controls.h"

#include <stdexcept>

GameControls FindControls(const XSession& x, Window game_window) {
  GameControls found;
  for (const Window child : x.ChildrenOf(game_window)) {
    const auto geometry = x.GeometryOf(child);
    if (!geometry) continue;
    if (geometry->width == 24 && geometry->height == 23) found.target = child;
    if (geometry->width == 75 && geometry->height == 25) found.start_button = child;
    if (geometry->width == 80) found.score_box = child;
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
