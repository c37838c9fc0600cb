/*
 * Creates the bitmap and its canvas together on first use, sized to the control then.
 */
#include "image.h"

namespace tk {

TCanvas& TImage::Canvas() {
  if (!canvas_) {
    bitmap_ = std::make_unique<TBitmap>(Width(), Height());
    canvas_ = std::make_unique<TCanvas>(*bitmap_, [this] { Changed(Change::Picture); });
    Changed(Change::Picture);
  }
  return *canvas_;
}

}  // namespace tk
