/*
 * Decides how the controls on a form's own surface stack, how far they reach, which one a point
 * hits and how they are painted. DrawnControls gives the order; painting walks it forwards and
 * hit-testing backwards, so what is painted last is the first to take a click. Captions are
 * painted into the same DrawnRect that hit-testing uses.
 */
#include "drawn_controls.h"

#include "backend.h"
#include "form.h"
#include "image.h"
#include "label.h"

namespace tk {

std::vector<TGraphicControl*> DrawnControls(const TForm& form) {
  std::vector<TGraphicControl*> images;
  std::vector<TGraphicControl*> labels;
  for (const auto& component : form.Components()) {
    if (auto* image = dynamic_cast<TImage*>(component.get())) images.push_back(image);
    if (auto* label = dynamic_cast<TLabel*>(component.get())) labels.push_back(label);
  }
  images.insert(images.end(), labels.begin(), labels.end());
  return images;
}

TRect DrawnRect(const TGraphicControl& control) {
  if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    // The text is measured by the peer; before one is attached, a label falls through to its
    // layout size at the end.
    const FormPeer* peer = control.Form() != nullptr ? control.Form()->Peer() : nullptr;
    if (peer != nullptr) {
      const TSize extent = peer->TextExtent(label->Caption());
      return {control.Left(), control.Top(), extent.width, extent.height};
    }
  }
  if (const auto* image = dynamic_cast<const TImage*>(&control);
      image != nullptr && image->Picture() != nullptr) {
    return {control.Left(), control.Top(), image->Picture()->Width(), image->Picture()->Height()};
  }
  // An image still without a picture also ends here, so it takes clicks over its layout size
  // although it paints nothing.
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

TGraphicControl* DrawnControlAt(const TForm& form, int x, int y) {
  const std::vector<TGraphicControl*> bottom_up = DrawnControls(form);
  // Where a label and an image share the point, the label is met first and wins.
  for (auto it = bottom_up.rbegin(); it != bottom_up.rend(); ++it) {
    if (DrawnRect(**it).Contains(x, y)) return *it;
  }
  return nullptr;
}

void PaintDrawnControls(const TForm& form, FormPainter& painter) {
  for (const TGraphicControl* control : DrawnControls(form)) {
    if (const auto* image = dynamic_cast<const TImage*>(control)) {
      // An image without a picture draws nothing, so what lies below it shows.
      if (image->Picture() != nullptr) {
        painter.DrawPicture(image->Left(), image->Top(), *image->Picture());
      }
    } else if (const auto* label = dynamic_cast<const TLabel*>(control)) {
      painter.DrawCaption(DrawnRect(*label), label->Caption(), clWindowText);
    }
  }
}

}  // namespace tk
