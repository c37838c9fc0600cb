// The headless test backend implements:
// - Backend: executable path and tick count (given at construction, the clock virtual),
//   icon (kept), form peer, countdowns on the virtual clock, the error report (scripted and
//   recorded), an event loop the test drives, EndProcess by throwing ProcessExit;
// - FormPeer: counts of what it was told, the native controls' places, focus and selection,
//   text measured in fixed cells, and a surface repainted where it was invalidated;
// - the user: clicks on controls or on the surface, edits, keys, close requests.
#include "headless_backend.h"

#include <algorithm>

#include "../../core/application.h"
#include "../../core/backend_events.h"
#include "../../core/errors.h"

namespace tk {
namespace {

// The desktop theme of the headless screen.
std::uint32_t PixelOf(TColor color) {
  if (color == clBtnFace) return 0xFFF0F0F0u;
  if (color == clWindowText) return 0xFF000000u;
  return ToPixel(color);
}

int CodePoints(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

// Paints onto the headless surface; each character of a caption inks the one pixel at the
// centre of its cell.
class HeadlessBackend::Surface : public FormPainter {
 public:
  Surface(std::vector<std::uint32_t>& pixels, int width, int height)
      : pixels_(pixels), width_(width), height_(height) {}

  void DrawPicture(int left, int top, const TBitmap& picture) override {
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) Put(left + x, top + y, picture.Pixel(x, y));
    }
  }
  void DrawCaption(const TRect& where, const std::string& caption, TColor color) override {
    const int cells = CodePoints(caption);
    for (int i = 0; i < cells; ++i) {
      Put(where.left + i * kCharacterCell.width + kCharacterCell.width / 2,
          where.top + kCharacterCell.height / 2, PixelOf(color));
    }
  }

 private:
  void Put(int x, int y, std::uint32_t pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = pixel;
  }

  std::vector<std::uint32_t>& pixels_;
  int width_;
  int height_;
};

class HeadlessBackend::Peer : public FormPeer {
 public:
  Peer(HeadlessBackend& backend, TForm& form) : backend_(backend), form_(form) {}
  ~Peer() override {
    if (backend_.form_ == &form_) {
      backend_.form_ = nullptr;
      backend_.focused_ = nullptr;
    }
  }
  void Show() override {
    backend_.form_ = &form_;
    backend_.surface_valid_ = false;
    for (const auto& component : form_.Components()) {
      if (auto* control = dynamic_cast<TWinControl*>(component.get())) Place(*control);
      if (auto* edit = dynamic_cast<TEdit*>(component.get())) Show(*edit);
    }
  }
  void ControlChanged(TControl& control, Change what) override {
    Count(control, what);
    if (dynamic_cast<TGraphicControl*>(&control) != nullptr) backend_.surface_valid_ = false;
    if (auto* edit = dynamic_cast<TEdit*>(&control); edit != nullptr && what == Change::Text) {
      Show(*edit);
    }
  }
  void BoundsChanged(std::span<TControl* const> controls) override {
    for (TControl* control : controls) {
      Count(*control, Change::Bounds);
      if (dynamic_cast<TWinControl*>(control) != nullptr) {
        Place(*control);
      } else {
        backend_.surface_valid_ = false;
      }
    }
  }
  void Focus(TWinControl& control) override {
    backend_.Focus(&control);
    backend_.text_selected_ = dynamic_cast<TEdit*>(&control) != nullptr;
  }
  TSize TextExtent(std::string_view text) const override {
    return {CodePoints(text) * kCharacterCell.width, kCharacterCell.height};
  }

 private:
  void Count(const TControl& control, Change what) {
    ++backend_.changes_seen_[&control][static_cast<std::size_t>(what)];
  }
  void Show(const TEdit& edit) { backend_.shown_texts_[&edit] = edit.Text(); }
  void Place(const TControl& control) {
    backend_.native_bounds_[&control] = {control.Left(), control.Top(), control.Width(),
                                         control.Height()};
  }

  HeadlessBackend& backend_;
  TForm& form_;
};

HeadlessBackend::HeadlessBackend(std::string executable_path, std::uint32_t boot_tick_count)
    : executable_path_(std::move(executable_path)), boot_tick_count_(boot_tick_count) {}

std::uint32_t HeadlessBackend::TickCount() const {
  return static_cast<std::uint32_t>(boot_tick_count_ + now_);
}

std::unique_ptr<FormPeer> HeadlessBackend::CreateFormPeer(TForm& form) {
  return std::make_unique<Peer>(*this, form);
}

CountdownId HeadlessBackend::StartCountdown(TTimer& timer, std::uint32_t interval_ms) {
  if (refuse_timers_) return 0;
  const CountdownId id = next_id_++;
  countdowns_.push_back({id, &timer, interval_ms, now_ + interval_ms});
  return id;
}

void HeadlessBackend::StopCountdown(CountdownId id) {
  std::erase_if(countdowns_, [id](const Countdown& c) { return c.id == id; });
}

std::optional<std::uint64_t> HeadlessBackend::UntilTick(const TTimer& timer) const {
  for (const Countdown& c : countdowns_) {
    if (c.id == timer.Countdown()) return c.due - now_;
  }
  return std::nullopt;
}

ReportAnswer HeadlessBackend::ShowErrorReport(const std::string& title, const std::string& text) {
  reports.push_back({title, text});
  ++report_depth_;
  struct Close {
    int& depth;
    ~Close() { --depth; }
  } close{report_depth_};
  return answer ? answer(reports.back()) : ReportAnswer::Ok;
}

template <class F>
void HeadlessBackend::Inject(F&& action) {
  if (exit_status_ || loop_quit_) return;
  try {
    action();
  } catch (const ProcessExit& exit) {
    exit_status_ = exit.status;
    countdowns_.clear();
  }
}

void HeadlessBackend::Advance(std::uint64_t ms) {
  const std::uint64_t end = now_ + ms;
  while (!exit_status_ && !loop_quit_) {
    // The earliest due countdown; among equals the one begun first.
    const auto next = std::min_element(countdowns_.begin(), countdowns_.end(),
                                       [](const Countdown& a, const Countdown& b) {
                                         return a.due != b.due ? a.due < b.due : a.id < b.id;
                                       });
    if (next == countdowns_.end() || next->due > end) break;
    now_ = next->due;
    next->due += next->interval;
    TTimer* timer = next->timer;
    const CountdownId id = next->id;
    Inject([timer, id] { events::CountdownElapsed(*timer, id); });
  }
  if (!exit_status_) now_ = std::max(now_, end);
}

void HeadlessBackend::Focus(TWinControl* control) {
  focused_ = control;
  text_selected_ = false;
}

void HeadlessBackend::Click(TControl& control) {
  // A native control takes the focus from the mouse; the caret goes where the user clicked.
  if (auto* win = dynamic_cast<TWinControl*>(&control)) Focus(win);
  Inject([&control] { events::Click(control); });
}

void HeadlessBackend::ClickAt(int x, int y) {
  if (form_ == nullptr) return;
  if (TControl* hit = DrawnControlAt(*form_, x, y)) Inject([hit] { events::Click(*hit); });
}

void HeadlessBackend::Edit(TEdit& edit, std::string text) {
  Focus(&edit);
  shown_texts_[&edit] = text;  // the user's edit is on screen before the core hears of it
  Inject([&edit, &text] { events::UserEdit(edit, std::move(text)); });
}

std::string HeadlessBackend::SelectedText() const {
  const auto* edit = dynamic_cast<const TEdit*>(focused_);
  return edit != nullptr && text_selected_ ? edit->Text() : std::string();
}

void HeadlessBackend::PressKey(Key key) {
  if (form_ == nullptr || focused_ == nullptr) return;
  const auto focus_key = [this](FocusKey k) {
    TWinControl* focused = focused_;
    Inject([focused, k] { events::FocusKeyDown(*focused, k); });
  };
  switch (key) {
    case Key::Tab:
      return focus_key(FocusKey::Tab);
    case Key::ShiftTab:
      return focus_key(FocusKey::ShiftTab);
    case Key::Left:
      return focus_key(FocusKey::Left);
    case Key::Right:
      return focus_key(FocusKey::Right);
    case Key::Up:
      return focus_key(FocusKey::Up);
    case Key::Down:
      return focus_key(FocusKey::Down);
    case Key::Space:
    case Key::Enter:
      if (auto* button = dynamic_cast<TButton*>(focused_)) {
        Inject([button] { events::Click(*button); });
      }
      return;
  }
}

void HeadlessBackend::Close(TForm& form) {
  Inject([&form] { events::CloseRequest(form); });
}

int HeadlessBackend::ChangesSeen(const TControl& control, Change what) const {
  const auto found = changes_seen_.find(&control);
  return found == changes_seen_.end() ? 0 : found->second[static_cast<std::size_t>(what)];
}

std::string HeadlessBackend::ShownText(const TEdit& edit) const {
  const auto found = shown_texts_.find(&edit);
  return found == shown_texts_.end() ? std::string() : found->second;
}

std::optional<TRect> HeadlessBackend::NativeBounds(const TControl& control) const {
  const auto found = native_bounds_.find(&control);
  if (found == native_bounds_.end()) return std::nullopt;
  return found->second;
}

std::uint32_t HeadlessBackend::PixelAt(int x, int y) {
  if (form_ == nullptr) return 0;
  const int width = form_->ClientWidth();
  const int height = form_->ClientHeight();
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  if (!surface_valid_) {
    surface_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    PixelOf(form_->Color()));
    Surface painter(surface_, width, height);
    events::Paint(*form_, painter);
    surface_valid_ = true;
  }
  return surface_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

}  // namespace tk
