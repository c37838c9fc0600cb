// The headless test backend implements:
// - Backend: the application's name and the tick count (from what it was made with; the
//   clock virtual), icon (kept), form peers, countdowns and one-shots on the virtual clock
//   (by the core's CountdownTable), the error report (scripted, answered at once or later,
//   and recorded with its copy), an event loop the test drives, EndProgram by throwing
//   ProcessExit;
// - FormPeer: native controls stacked as added, with their places, texts, carets, focus and
//   pressed look; text measured in fixed cells; a surface repainted only where invalidated;
// - the user: clicks and presses aimed at whatever lies at a point, edits and typing, keys
//   translated for the core, close requests.
// It lacks a screen and real time, by design.
#include "headless_backend.h"

#include <algorithm>
#include <utility>

#include "../../core/application.h"
#include "../../core/backend_events.h"
#include "../../core/errors.h"

namespace tk {
namespace {

// The headless keyboard repeats a held key as X does without detectable auto-repeat, a
// KeyUp and a KeyDown of one timestamp, so the core's wait for such a press runs on its clock.
constexpr RepeatMark kRepeats = RepeatMark::Unmarked;

// The desktop theme of the headless screen.
std::uint32_t PixelOf(TColor color) {
  // These two are matched first and get fixed pixels; any other colour goes to ToPixel as it is.
  if (color == clBtnFace) return 0xFFF0F0F0u;
  if (color == clWindowText) return 0xFF000000u;
  return ToPixel(color);
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é" is the
// bytes C3 A9: C3 counts, A9 does not, so it takes one cell, 6 pixels wide.
int CodePoints(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

tk::Key CoreKey(HeadlessBackend::Keystroke key) {
  using K = HeadlessBackend::Keystroke;
  switch (key) {
    case K::Tab:
    // Both strokes become the same core key; the difference survives only in modifiers.shift,
    // which KeyDown and KeyUp set for ShiftTab.
    case K::ShiftTab:
      return tk::Key::Tab;
    case K::Space:
      return tk::Key::Space;
    case K::Enter:
      return tk::Key::Enter;
    case K::Left:
      return tk::Key::Left;
    case K::Right:
      return tk::Key::Right;
    case K::Up:
      return tk::Key::Up;
    case K::Down:
      return tk::Key::Down;
  }
  return tk::Key::Other;
}

}  // namespace

// Paints onto the headless surface inside one clip rectangle; each character of a caption
// inks the one pixel at the centre of its cell.
class HeadlessBackend::HeadlessFormPainter : public FormPainter {
 public:
  HeadlessFormPainter(std::vector<std::uint32_t>& pixels, int width, const TRect& clip)
      : pixels_(pixels), width_(width), clip_(clip) {}

  void Fill(std::uint32_t pixel) {
    for (int y = clip_.top; y < clip_.top + clip_.height; ++y) {
      for (int x = clip_.left; x < clip_.left + clip_.width; ++x) Put(x, y, pixel);
    }
  }
  void DrawPicture(int left, int top, const TBitmap& picture) override {
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) Put(left + x, top + y, picture.Pixel(x, y));
    }
  }
  void DrawCaption(const TRect& where, const std::string& caption, TColor color) override {
    const int cells = CodePoints(caption);
    for (int i = 0; i < cells; ++i) {
      // With cells of 6 by 13, character i inks the pixel at left + 6 * i + 3, top + 6: a caption
      // at left 10 marks x = 13, 19, 25 and so on.
      Put(where.left + i * kCharacterCell.width + kCharacterCell.width / 2,
          where.top + kCharacterCell.height / 2, PixelOf(color));
    }
  }

 private:
  void Put(int x, int y, std::uint32_t pixel) {
    // Every write passes this test, so a picture or caption that runs over the edge of the clip is
    // cut there. Repaint has already cut the clip to the client area, which keeps the index below
    // within its row.
    if (!clip_.Contains(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = pixel;
  }

  std::vector<std::uint32_t>& pixels_;
  int width_;
  TRect clip_;
};

// Keeps no screen state of its own: what the core asks for is written into the backend's members,
// where the test's queries read it. The backend must outlive the peer, as the destructor still
// uses it.
class HeadlessBackend::HeadlessFormPeer : public FormPeer {
 public:
  HeadlessFormPeer(HeadlessBackend& backend, TForm& form) : backend_(backend), form_(form) {}
  ~HeadlessFormPeer() override {
    // Only the peer of the shown form resets these. With form_ null, PressAt, ReleaseAt and
    // PixelAt return early, and with focused_ null so do the keys and Type.
    if (backend_.form_ == &form_) {
      backend_.form_ = nullptr;
      backend_.focused_ = nullptr;
      backend_.pressed_native_ = nullptr;
      backend_.natives_.clear();
    }
  }
  void AddNative(TWinControl& control) override {
    // Added last means on top: NativeAt searches this list from its end.
    backend_.natives_.push_back(&control);
    Place(control);
    if (auto* edit = dynamic_cast<TEdit*>(&control)) {
      backend_.boxes_[edit] = {edit->Text(), edit->Text().size(), false};
    }
  }
  void Show() override {
    backend_.form_ = &form_;
    // Starts the surface as zeros and queues the whole client area, so the first PixelAt paints
    // all of it. This first paint is not entered in invalidated_, which lists only what the core
    // asked for.
    backend_.surface_.assign(static_cast<std::size_t>(form_.ClientWidth()) *
                                 static_cast<std::size_t>(form_.ClientHeight()),
                             0);
    backend_.to_repaint_ = {{0, 0, form_.ClientWidth(), form_.ClientHeight()}};
  }
  void Invalidate(const TRect& area) override {
    // Two lists, because Repaint empties to_repaint_ while invalidated_ stays as the record the
    // test reads.
    backend_.invalidated_.push_back(area);
    backend_.to_repaint_.push_back(area);
  }
  void WriteText(TEdit& edit) override {
    // Counts every write by the core, even of a text the box already shows. The user's edits go
    // through UserEdit and are not counted. A write also puts the caret at the end and drops the
    // selection.
    ++backend_.text_writes_[&edit];
    backend_.boxes_[&edit] = {edit.Text(), edit.Text().size(), false};
  }
  void BoundsChanged(std::span<TWinControl* const> controls) override {
    for (TWinControl* control : controls) {
      // Only later moves count; the first placing, in AddNative, does not.
      ++backend_.moves_[control];
      Place(*control);
    }
  }
  void Focus(TWinControl& control) override {
    backend_.Focus(&control);
    if (auto* edit = dynamic_cast<TEdit*>(&control)) backend_.boxes_[edit].all_selected = true;
  }
  void ShowButtonDown(TButton& button, bool down) override { backend_.shown_down_[&button] = down; }
  TSize TextExtent(std::string_view text) const override {
    return {CodePoints(text) * kCharacterCell.width, kCharacterCell.height};
  }

 private:
  void Place(const TControl& control) {
    backend_.native_bounds_[&control] = {control.Left(), control.Top(), control.Width(),
                                         control.Height()};
  }

  HeadlessBackend& backend_;
  TForm& form_;
};

HeadlessBackend::HeadlessBackend(std::string executable_path, std::uint32_t boot_tick_count)
    : executable_path_(std::move(executable_path)), boot_tick_count_(boot_tick_count) {}

std::string HeadlessBackend::ApplicationName() const {
  return TitleFromExecutablePath(executable_path_);
}

std::uint32_t HeadlessBackend::TickCount() const {
  // The sum is made in 64 bits and then cut to 32, so the count wraps as a real tick count does:
  // booted at 4294967290, it reads 4 after 10 ms.
  return static_cast<std::uint32_t>(boot_tick_count_ + now_);
}

std::unique_ptr<FormPeer> HeadlessBackend::CreateFormPeer(TForm& form) {
  return std::make_unique<HeadlessFormPeer>(*this, form);
}

CountdownId HeadlessBackend::StartCountdown(TTimer& timer, std::uint32_t interval_ms) {
  // Refused before the table is touched, so nothing has to be undone; 0 is the id that means
  // failure.
  if (refuse_timers_) return 0;
  const CountdownId id = table_.AddTimer(timer);
  countdowns_.push_back({id, interval_ms, now_ + interval_ms});
  return id;
}

CountdownId HeadlessBackend::StartOneShot(std::uint32_t delay_ms, std::function<void()> call) {
  if (refuse_timers_) return 0;
  const CountdownId id = table_.AddOneShot(std::move(call));
  // Interval 0 is what tells Advance to erase this entry when it runs out instead of setting it
  // again. Started at 500 with a delay of 200, it is due at 700.
  countdowns_.push_back({id, 0, now_ + delay_ms});
  return id;
}

void HeadlessBackend::StopCountdown(CountdownId id) {
  // The table knows what to call and countdowns_ knows when, so an id has to leave both; left in
  // countdowns_, it would still be counted by RunningCountdowns.
  table_.Remove(id);
  std::erase_if(countdowns_, [id](const Countdown& c) { return c.id == id; });
}

std::optional<std::uint64_t> HeadlessBackend::UntilTick(const TTimer& timer) const {
  for (const Countdown& c : countdowns_) {
    if (c.id == timer.Countdown()) return c.due - now_;
  }
  return std::nullopt;
}

void HeadlessBackend::OpenErrorReport(const ErrorReport& report, ReportAnswered answered) {
  // Filled by position: the whole report goes into Report::text and the part the box shows into
  // Report::shown. It is recorded before it is answered, as the script is handed this very entry.
  reports.push_back({report.title, report.whole, report.text, report.details, report.copy});
  if (answer_later) {
    waiting_answer_ = std::move(answered);
    return;
  }
  ReportAnswer given = ReportAnswer::Ok;
  {
    // Makes ReportOpen true while the script runs. Close lowers the depth even when the script
    // throws, and the block ends before answered is called, so the program goes on with the report
    // already closed.
    ++report_depth_;
    struct Close {
      int& depth;
      ~Close() { --depth; }
    } close{report_depth_};
    if (answer) given = answer(reports.back());
  }
  answered(given);
}

void HeadlessBackend::AnswerReport(ReportAnswer given) {
  if (!waiting_answer_) return;
  // Emptied before the call, so that if the answer leads to another report, the callback stored
  // for that one is not wiped out afterwards.
  const ReportAnswered answered = std::exchange(waiting_answer_, nullptr);
  Inject([&answered, given] { answered(given); });
}

template <class F>
void HeadlessBackend::Inject(F&& action) {
  // Once the process has ended or the loop has quit, actions are dropped unrun, as no one is left
  // to handle them.
  if (exit_status_ || loop_quit_) return;
  try {
    action();
  } catch (const ProcessExit& exit) {
    // Only ProcessExit is caught; any other exception goes on to the test. Clearing the countdowns
    // and the table leaves nothing to tick after the end.
    exit_status_ = exit.status;
    countdowns_.clear();
    table_.Clear();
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
    // The clock stands at the due time while the handler runs, so what it reads or starts counts
    // from there. With a 100 ms timer begun at 0, Advance(250) ticks at 100 and 200, leaves the
    // next due at 300 and ends at 250.
    now_ = next->due;
    const CountdownId id = next->id;
    // Erased or set again before the call, with the id copied, because the handler may start or
    // stop countdowns and so invalidate `next`. Adding to the due time keeps the ticks evenly
    // spaced.
    if (next->interval == 0) {
      countdowns_.erase(next);
    } else {
      next->due += next->interval;
    }
    Inject([this, id] { table_.Elapsed(id); });
  }
  // A handler may itself have advanced the clock past `end`, and max keeps it from going back.
  // After an exit the clock stays at the moment of the exit.
  if (!exit_status_) now_ = std::max(now_, end);
}

void HeadlessBackend::Focus(TWinControl* control) {
  // The old control hears of its loss while focused_ still names it; focusing the same control
  // again tells it nothing.
  if (focused_ != nullptr && focused_ != control) events::FocusLeft(*focused_);
  focused_ = control;
}

TWinControl* HeadlessBackend::NativeAt(int x, int y) const {
  for (auto it = natives_.rbegin(); it != natives_.rend(); ++it) {
    const auto bounds = native_bounds_.find(*it);
    if (bounds != native_bounds_.end() && bounds->second.Contains(x, y)) return *it;
  }
  return nullptr;
}

void HeadlessBackend::Click(TWinControl& control) {
  // A native control takes the focus from the mouse; the caret goes where the user clicked.
  Focus(&control);
  if (auto* edit = dynamic_cast<TEdit*>(&control)) boxes_[edit].all_selected = false;
  Inject([&control] { events::Click(control); });
}

void HeadlessBackend::ClickAt(int x, int y) {
  PressAt(x, y);
  ReleaseAt(x, y);
}

void HeadlessBackend::PressAt(int x, int y) {
  if (form_ == nullptr) return;
  if (TWinControl* native = NativeAt(x, y)) {
    // The press alone does nothing to a native control, not even move the focus; ReleaseAt makes
    // the click.
    pressed_native_ = native;
    return;
  }
  surface_pressed_ = true;
  Inject([this, x, y] { events::PointerDown(*form_, x, y); });
}

void HeadlessBackend::ReleaseAt(int x, int y) {
  if (form_ == nullptr) return;
  // The window that took the press takes its release, wherever it falls.
  if (TWinControl* native = std::exchange(pressed_native_, nullptr)) {
    // A release off the pressed control clicks nothing. A press on the surface differs: its
    // release is passed on wherever it falls, and the core decides what it means.
    if (NativeAt(x, y) == native) Click(*native);
  } else if (std::exchange(surface_pressed_, false)) {
    Inject([this, x, y] { events::PointerUp(*form_, x, y); });
  }
}

void HeadlessBackend::UserEdit(TEdit& edit, std::string text, std::size_t caret) {
  Box& box = boxes_[&edit];
  box = {text, caret, false};  // the user's edit is on screen before the core hears of it
  Inject([&edit, &text] { events::UserEdit(edit, std::move(text)); });
}

void HeadlessBackend::Edit(TEdit& edit, std::string text) {
  Focus(&edit);
  // Measured before the text is moved away. The caret counts bytes, not characters.
  const std::size_t end = text.size();
  UserEdit(edit, std::move(text), end);
}

void HeadlessBackend::Type(const std::string& characters) {
  for (const char c : characters) {
    // Looked up again for each character, since the handler of the last one may have moved the
    // focus; if it is no longer in a box, the rest is dropped.
    auto* edit = dynamic_cast<TEdit*>(focused_);
    if (edit == nullptr) return;
    const Box& box = boxes_[edit];
    std::string text = box.all_selected ? std::string() : box.text;
    // In "abc" with the caret at 1, typing X gives "aXbc" and caret 2; with all selected it gives
    // "X" and caret 1. The min guards against a caret beyond the text.
    const std::size_t at = box.all_selected ? 0 : std::min(box.caret, text.size());
    text.insert(at, 1, c);
    UserEdit(*edit, std::move(text), at + 1);
  }
}

std::string HeadlessBackend::SelectedText() const {
  const auto* edit = dynamic_cast<const TEdit*>(focused_);
  if (edit == nullptr) return {};
  const auto box = boxes_.find(edit);
  return box != boxes_.end() && box->second.all_selected ? box->second.text : std::string();
}

void HeadlessBackend::NativeKey(Keystroke key) {
  auto* edit = dynamic_cast<TEdit*>(focused_);
  if (edit == nullptr || (key != Keystroke::Left && key != Keystroke::Right)) return;
  Box& box = boxes_[edit];
  // With all selected, an arrow only collapses the selection to its own side: Right in "abc" puts
  // the caret at 3. Otherwise it steps by one and stops at either end.
  if (box.all_selected) {
    box.caret = key == Keystroke::Left ? 0 : box.text.size();
  } else if (key == Keystroke::Left) {
    box.caret = box.caret > 0 ? box.caret - 1 : 0;
  } else {
    box.caret = std::min(box.caret + 1, box.text.size());
  }
  box.all_selected = false;
}

void HeadlessBackend::PressKey(Keystroke key, KeyModifiers modifiers) {
  // Each call looks up the focus for itself, so after a Tab that moved it, the release goes to the
  // newly focused control.
  KeyDown(key, now_, modifiers);
  KeyUp(key, now_, modifiers);
}

void HeadlessBackend::KeyDown(Keystroke key, std::uint64_t time, KeyModifiers modifiers) {
  TWinControl* focused = focused_;
  if (focused == nullptr) return;
  if (key == Keystroke::ShiftTab) modifiers.shift = true;
  bool taken = false;
  Inject([&] { taken = events::KeyDown(*focused, CoreKey(key), modifiers, time, kRepeats); });
  // The core is asked first; a key it takes does not also move the caret.
  if (!taken) NativeKey(key);
}

void HeadlessBackend::KeyUp(Keystroke key, std::uint64_t time, KeyModifiers modifiers) {
  TWinControl* focused = focused_;
  if (focused == nullptr) return;
  if (key == Keystroke::ShiftTab) modifiers.shift = true;
  Inject([&] { events::KeyUp(*focused, CoreKey(key), modifiers, time, kRepeats); });
}

void HeadlessBackend::Close(TForm& form) {
  Inject([&form] { events::CloseRequest(form); });
}

int HeadlessBackend::NativeMoves(const TControl& control) const {
  const auto found = moves_.find(&control);
  return found == moves_.end() ? 0 : found->second;
}

int HeadlessBackend::NativeTextWrites(const TEdit& edit) const {
  const auto found = text_writes_.find(&edit);
  return found == text_writes_.end() ? 0 : found->second;
}

std::string HeadlessBackend::ShownText(const TEdit& edit) const {
  const auto found = boxes_.find(&edit);
  return found == boxes_.end() ? std::string() : found->second.text;
}

std::optional<TRect> HeadlessBackend::NativeBounds(const TControl& control) const {
  const auto found = native_bounds_.find(&control);
  // Only native controls are ever placed, so a control drawn on the surface gives nothing.
  if (found == native_bounds_.end()) return std::nullopt;
  return found->second;
}

bool HeadlessBackend::ShownDown(const TButton& button) const {
  const auto found = shown_down_.find(&button);
  return found != shown_down_.end() && found->second;
}

// Paints what was invalidated, and nothing else: a part the core forgot keeps its old pixels.
void HeadlessBackend::Repaint() {
  const TRect client{0, 0, form_->ClientWidth(), form_->ClientHeight()};
  // The list is emptied before painting starts, so an area invalidated while painting waits for
  // the next Repaint.
  for (const TRect& area : std::exchange(to_repaint_, {})) {
    // Cuts the area to the client: one at left -5 with width 20 becomes left 0, width 15. One that
    // lies wholly outside comes out empty and is skipped.
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.left + area.width, client.width);
    const int bottom = std::min(area.top + area.height, client.height);
    if (left >= right || top >= bottom) continue;
    HeadlessFormPainter painter(surface_, client.width, {left, top, right - left, bottom - top});
    // The background goes first, as it covers the whole clip and would wipe out what the core
    // paints.
    painter.Fill(PixelOf(form_->Color()));
    events::Paint(*form_, painter);
  }
}

std::uint32_t HeadlessBackend::PixelAt(int x, int y) {
  if (form_ == nullptr) return 0;
  const int width = form_->ClientWidth();
  // Checked before Repaint, which uses form_ unasked. Painting is put off until a pixel is read,
  // so several invalidations may be worked off in one call.
  if (x < 0 || y < 0 || x >= width || y >= form_->ClientHeight()) return 0;
  Repaint();
  return surface_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

}  // namespace tk
