#pragma once

#include <string>
#include <vector>

#include "bitmap.h"
#include "colors.h"
#include "control.h"
#include "geometry.h"

namespace tk {

class TForm;

// Draws what the core decides onto a form's surface; each backend implements it on its
// platform's painter.
class FormPainter {
 public:
  FormPainter() = default;
  FormPainter(const FormPainter&) = delete;
  FormPainter& operator=(const FormPainter&) = delete;
  virtual ~FormPainter() = default;

  // `picture` at its own size with its top-left corner at (left, top), opaque.
  virtual void DrawPicture(int left, int top, const TBitmap& picture) = 0;
  // One line of text, left-aligned at the top of `where`, on a transparent background.
  virtual void DrawCaption(const TRect& where, const std::string& caption, TColor color) = 0;
};

// The drawn controls of `form` from the bottom to the top: the images, then the labels, each
// in creation order. Labels lie above images so that their captions stay readable once a
// picture is drawn; native controls lie above all of them.
std::vector<TGraphicControl*> DrawnControls(const TForm& form);

// Where a drawn control shows, and takes clicks: a label's rectangle follows its caption, an
// image's follows its picture once it has one.
TRect DrawnRect(const TGraphicControl& control);

// The topmost drawn control of `form` whose rectangle holds (x, y), or nullptr.
TGraphicControl* DrawnControlAt(const TForm& form, int x, int y);

// Paints every drawn control of `form`, bottom to top.
void PaintDrawnControls(const TForm& form, FormPainter& painter);

}  // namespace tk
