#pragma once

#include <memory>

#include "bitmap.h"
#include "canvas.h"
#include "control.h"

namespace tk {

// Shows its picture at its own top-left corner, unstretched and opaque; shows nothing while
// it has none.
class TImage : public TGraphicControl {
 public:
  // The first call gives the image a bitmap of its size at that moment; later calls return
  // the same canvas.
  TCanvas& Canvas();
  const TBitmap* Picture() const { return bitmap_.get(); }

 private:
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace tk
