/*
 * Shows a form as a window on the page and carries the page's events back to the core. Outward,
 * the peer reads captions, bounds and colours from the core's controls and passes them to the page
 * under the form's number. Inward, the extern "C" functions turn a form number into its live peer,
 * and where needed an index into a control, then raise the matching core event. An index is a
 * control's place in natives_, so that order must not change while the window exists. Painting
 * starts from the page: aimclick_paint builds a painter whose drawing goes straight back to the
 * page.
 */
#include "web_form_peer.h"

#include <emscripten.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "../../core/backend_events.h"
#include "../../core/button.h"
#include "../../core/drawn_controls.h"
#include "../../core/edit.h"
#include "../../core/form.h"
#include "../../core/label.h"
#include "web_page.h"

namespace tk {
namespace {

// Holds the live peers by page number without owning them: each peer enters itself when
// constructed and leaves when destroyed.
std::map<int, WebFormPeer*>& Pages() {
  static std::map<int, WebFormPeer*> pages;
  return pages;
}

// 0xRRGGBB, or -1 for the page's own colour of that kind.
std::int32_t RgbOf(TColor color) {
  // -1 cannot be mistaken for a colour, as the mask below keeps real ones within 0 to 0xFFFFFF.
  if (IsSystemColor(color)) return -1;
  return static_cast<std::int32_t>(ToPixel(color) & 0xFFFFFFu);
}

class WebFormPainter : public FormPainter {
 public:
  WebFormPainter(int form, const TRect& clip) : form_(form), clip_(clip) {}

  void DrawPicture(int left, int top, const TBitmap& picture) override {
    page::DrawPicture(form_, left, top, picture.Width(), picture.Height(), picture.Bits(),
                      clip_.left, clip_.top, clip_.width, clip_.height);
  }
  void DrawCaption(const TRect& where, const std::string& caption, TColor color) override {
    page::DrawCaption(form_, where.left, where.top, where.width, where.height, caption,
                      RgbOf(color));
  }

 private:
  int form_;
  TRect clip_;
};

// What the form's controls cover from the client area's corner, as the layout places them.
TSize ExtentOf(const TForm& form) {
  TSize extent{0, 0};
  for (const auto& component : form.Components()) {
    if (const auto* control = dynamic_cast<const TControl*>(component.get())) {
      // The farthest right edge wins, not the sum: controls at 10 with width 50 and at 40 with
      // width 75 give 115. A form without controls stays at 0 by 0.
      extent.width = std::max(extent.width, control->Left() + control->Width());
      extent.height = std::max(extent.height, control->Top() + control->Height());
    }
  }
  return extent;
}

}  // namespace

// The extent is measured once, here, so it covers the controls the form already holds at this
// moment.
WebFormPeer::WebFormPeer(TForm& form)
    : form_(form),
      id_(page::CreateForm(form.Caption(), form.Left(), form.Top(), form.ClientWidth(),
                           form.ClientHeight(), ExtentOf(form), RgbOf(form.Color()))) {
  Pages()[id_] = this;
}

WebFormPeer::~WebFormPeer() {
  // Unregistered first, so that an event the page raises while it removes the window finds no
  // peer.
  Pages().erase(id_);
  page::DestroyForm(id_);
}

WebFormPeer* WebFormPeer::Find(int id) {
  const auto found = Pages().find(id);
  return found == Pages().end() ? nullptr : found->second;
}

TWinControl* WebFormPeer::NativeAt(int index) const {
  if (index < 0 || index >= static_cast<int>(natives_.size())) return nullptr;
  return natives_[static_cast<std::size_t>(index)];
}

int WebFormPeer::IndexOf(const TControl& control) const {
  const auto found = std::find(natives_.begin(), natives_.end(), &control);
  return found == natives_.end() ? -1 : static_cast<int>(found - natives_.begin());
}

void WebFormPeer::AddNative(TWinControl& control) {
  // The place taken here is the index by which later calls name the element; AddNative on the page
  // is not told it, so both sides count in the order of adding.
  natives_.push_back(&control);
  if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    page::AddNative(id_, true, control.Name(), edit->Text(), control.Left(), control.Top(),
                    control.Width(), control.Height(), -1);
  } else if (auto* button = dynamic_cast<TButton*>(&control)) {
    page::AddNative(id_, false, control.Name(), button->Caption(), control.Left(), control.Top(),
                    control.Width(), control.Height(), RgbOf(button->Color()));
  }
}

void WebFormPeer::Show() {
  ShowLabelTexts();
  page::ShowForm(id_);
}

void WebFormPeer::Invalidate(const TRect& area) {
  page::Invalidate(id_, area.left, area.top, area.width, area.height);
  // A new caption repaints its label: the page's text of it follows at once, whether or not
  // the label lies in the part of the window in view.
  ShowLabelTexts();
}

void WebFormPeer::ShowLabelTexts() {
  // Counts labels alone, so label_texts_ holds for each label the caption last sent to the page,
  // matched by the labels' order in the form.
  std::size_t index = 0;
  for (const auto& component : form_.Components()) {
    const auto* label = dynamic_cast<const TLabel*>(component.get());
    if (label == nullptr) continue;
    // A label met for the first time is sent even when its caption is empty; compared with its
    // new, empty entry it would seem unchanged. With two labels the first call sends both, and the
    // next sends only one whose caption differs.
    const bool first = index == label_texts_.size();
    if (first) label_texts_.emplace_back();
    if (first || label_texts_[index] != label->Caption()) {
      label_texts_[index] = label->Caption();
      const TRect where = DrawnRect(*label);
      page::ShowLabelText(id_, static_cast<int>(index), label->Caption(), where.left, where.top,
                          where.width, where.height);
    }
    ++index;
  }
}

void WebFormPeer::WriteText(TEdit& edit) {
  if (const int index = IndexOf(edit); index >= 0) page::WriteText(id_, index, edit.Text());
}

// The new bounds are read from the controls themselves, so they must be set before this is called.
// A control without an element here is skipped.
void WebFormPeer::BoundsChanged(std::span<TWinControl* const> controls) {
  for (TWinControl* control : controls) {
    if (const int index = IndexOf(*control); index >= 0) {
      page::PlaceNative(id_, index, control->Left(), control->Top(), control->Width(),
                        control->Height());
    }
  }
}

void WebFormPeer::Focus(TWinControl& control) {
  if (const int index = IndexOf(control); index >= 0) page::Focus(id_, index);
}

void WebFormPeer::ShowButtonDown(TButton& button, bool down) {
  if (const int index = IndexOf(button); index >= 0) page::ShowButtonDown(id_, index, down);
}

// The height is the form's line height whatever the text, so an empty text still has one.
TSize WebFormPeer::TextExtent(std::string_view text) const {
  return {page::TextWidth(id_, text), page::LineHeight(id_)};
}

void WebFormPeer::Paint(const TRect& clip) {
  // Lives only for this repaint; a reference to it must not be kept after the core's paint event
  // returns.
  WebFormPainter painter(id_, clip);
  events::Paint(form_, painter);
}

}  // namespace tk

// Called by web_page.js with the numbers it was given.
namespace {

tk::WebFormPeer* PageOf(int form) { return tk::WebFormPeer::Find(form); }

tk::Key KeyNamed(std::string_view name) {
  // Names match exactly, and any other key, such as "a", becomes Other.
  static constexpr std::pair<std::string_view, tk::Key> kKeys[] = {
      {"Tab", tk::Key::Tab},     {"ArrowLeft", tk::Key::Left}, {"ArrowRight", tk::Key::Right},
      {"ArrowUp", tk::Key::Up},  {"ArrowDown", tk::Key::Down}, {" ", tk::Key::Space},
      {"Enter", tk::Key::Enter},
  };
  for (const auto& [named, key] : kKeys) {
    if (named == name) return key;
  }
  return tk::Key::Other;
}

tk::TWinControl* NativeOf(int form, int index) {
  tk::WebFormPeer* page = PageOf(form);
  return page == nullptr ? nullptr : page->NativeAt(index);
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void aimclick_click(int form, int index) {
  if (tk::TWinControl* control = NativeOf(form, index)) tk::events::Click(*control);
}

// Pointer calls carry a position and no index, since what is drawn on the canvas has no element of
// its own.
EMSCRIPTEN_KEEPALIVE void aimclick_pointer_down(int form, int x, int y) {
  if (tk::WebFormPeer* page = PageOf(form)) tk::events::PointerDown(page->Form(), x, y);
}

EMSCRIPTEN_KEEPALIVE void aimclick_pointer_up(int form, int x, int y) {
  if (tk::WebFormPeer* page = PageOf(form)) tk::events::PointerUp(page->Form(), x, y);
}

EMSCRIPTEN_KEEPALIVE void aimclick_pointer_cancel(int form) {
  if (tk::WebFormPeer* page = PageOf(form)) tk::events::PointerCancel(page->Form());
}

EMSCRIPTEN_KEEPALIVE void aimclick_user_edit(int form, int index, const char* text) {
  // The cast gives null both for an index that finds nothing and for a control that is not an edit
  // box, so one test covers both.
  if (auto* edit = dynamic_cast<tk::TEdit*>(NativeOf(form, index))) {
    tk::events::UserEdit(*edit, text);
  }
}

// `key` is the page's name for the key (KeyboardEvent.key); stroke: 0 a release, 1 a press,
// 2 a held key's repeat. Returns 1 when the core took it.
EMSCRIPTEN_KEEPALIVE int aimclick_key(int form, int index, int stroke, const char* key, int shift,
                                      int control, int alt, double time) {
  tk::TWinControl* target = NativeOf(form, index);
  if (target == nullptr) return 0;
  const tk::KeyModifiers held{shift != 0, control != 0, alt != 0};
  // Drops the fraction, 1234.7 becoming 1234. The time must not be negative, as that conversion to
  // an unsigned type is undefined.
  const auto at = static_cast<std::uint64_t>(time);
  const tk::Key which = KeyNamed(key);
  // A held key arrives as strokes 1, 2, 2, 0: a physical press, two presses marked as repeats,
  // then a physical release.
  const tk::RepeatMark mark = stroke == 2 ? tk::RepeatMark::Repeat : tk::RepeatMark::Physical;
  return (stroke != 0 ? tk::events::KeyDown(*target, which, held, at, mark)
                      : tk::events::KeyUp(*target, which, held, at, mark))
             ? 1
             : 0;
}

EMSCRIPTEN_KEEPALIVE void aimclick_focus_left(int form, int index) {
  if (tk::TWinControl* control = NativeOf(form, index)) tk::events::FocusLeft(*control);
}

// Only passes the request on; the window leaves the page when its peer is destroyed.
EMSCRIPTEN_KEEPALIVE void aimclick_close(int form) {
  if (tk::WebFormPeer* page = PageOf(form)) tk::events::CloseRequest(page->Form());
}

EMSCRIPTEN_KEEPALIVE void aimclick_paint(int form, int left, int top, int width, int height) {
  if (tk::WebFormPeer* page = PageOf(form)) page->Paint({left, top, width, height});
}
}
