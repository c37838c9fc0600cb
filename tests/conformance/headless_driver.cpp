// The conformance cases on the headless backend: the virtual clock, injected input. Twice: with
// reports answered from inside their opening, as a desktop message box's loop answers them,
// and answered later, once what opened them has returned, as a page's dialog is.
#include "conformance_test.h"
#include "toolkit/backends/headless/headless_backend.h"

namespace {

class HeadlessDriver : public Driver {
 public:
  explicit HeadlessDriver(bool answer_later = false) : app_(backend_, ConformanceResources()) {
    // Set before the application starts, so a report raised during startup already follows the
    // chosen mode.
    backend_.answer_later = answer_later;
    app_.Initialize();
    app_.CreateForm(form_);
    app_.Run();
  }

  tk::TApplication& App() override { return app_; }
  TLoggingForm& Form() override { return *form_; }

  void Click(tk::TWinControl& control) override {
    Act([&] { backend_.Click(control); });
  }
  void ClickAt(int x, int y) override {
    Act([&] { backend_.ClickAt(x, y); });
  }
  void PressAt(int x, int y) override {
    Act([&] { backend_.PressAt(x, y); });
  }
  void ReleaseAt(int x, int y) override {
    Act([&] { backend_.ReleaseAt(x, y); });
  }
  void Type(const std::string& characters) override {
    ASSERT_NE(dynamic_cast<tk::TEdit*>(backend_.Focused()), nullptr) << "no box has the focus";
    for (const char c : characters) Act([&] { backend_.Type(std::string(1, c)); });
  }
  void Press(Keystroke key) override {
    using K = tk::HeadlessBackend::Keystroke;
    static constexpr K kKeys[] = {K::Tab, K::ShiftTab, K::Left, K::Right, K::Up, K::Down, K::Tab};
    const tk::KeyModifiers modifiers{false, key == Keystroke::CtrlTab, false};
    Act([&] { backend_.PressKey(kKeys[static_cast<int>(key)], modifiers); });
  }
  void KeyDown(ClickKey key, std::uint64_t time) override {
    Act([&] { backend_.KeyDown(Of(key), time); });
  }
  void KeyUp(ClickKey key, std::uint64_t time) override {
    Act([&] { backend_.KeyUp(Of(key), time); });
  }
  void KeyRepeat(ClickKey key, std::uint64_t time) override {
    KeyUp(key, time);
    RunFor(5);
    KeyDown(key, time);
  }
  bool MarksRepeats() const override { return false; }

  bool RunUntil(const std::function<bool()>& done, int bound_ms) override {
    // done() is checked before each 1 ms step, so no further step follows once it holds; a bound
    // of 0 advances nothing.
    for (int waited = 0; !done() && waited < bound_ms; ++waited) Act([&] { backend_.Advance(1); });
    return done();
  }
  void RunFor(int ms) override {
    for (int waited = 0; waited < ms; ++waited) Act([&] { backend_.Advance(1); });
  }

  void AnswerReports(ReportAnswerer answer) override {
    answer_ = std::move(answer);
    backend_.answer = [this](const tk::HeadlessBackend::Report& report) {
      return answer_ ? answer_(report.shown) : tk::ReportAnswer::Ok;
    };
  }

  // The headless backend's report shows what it was handed, and Ctrl+C copies its copy.
  std::string ShowReportDetails() override { return backend_.reports.back().details; }
  std::string CopyReport() override { return backend_.reports.back().copy; }

  const tk::TWinControl* Focused() override { return backend_.Focused(); }
  std::string SelectedText() override { return backend_.SelectedText(); }
  std::string ShownText(const tk::TEdit& edit) override { return backend_.ShownText(edit); }
  int NativeTextWrites(const tk::TEdit& edit) override { return backend_.NativeTextWrites(edit); }
  tk::TRect NativeBounds(const tk::TWinControl& control) override {
    return backend_.NativeBounds(control).value_or(tk::TRect{});
  }
  int NativeMoves(const tk::TWinControl& control) override { return backend_.NativeMoves(control); }
  bool ShownDown(const tk::TButton& button) override { return backend_.ShownDown(button); }
  std::vector<std::uint32_t> Pixels(const tk::TRect& area) override {
    std::vector<std::uint32_t> pixels;
    for (int y = area.top; y < area.top + area.height; ++y) {
      for (int x = area.left; x < area.left + area.width; ++x) {
        pixels.push_back(backend_.PixelAt(x, y) & 0xFFFFFFu);
      }
    }
    return pixels;
  }

 private:
  static tk::HeadlessBackend::Keystroke Of(ClickKey key) {
    return key == ClickKey::Space ? tk::HeadlessBackend::Keystroke::Space
                                  : tk::HeadlessBackend::Keystroke::Enter;
  }

  // One thing the user does; a report it opened, when answered later, is answered right
  // after, as the user turns to it. The answer may take its time (run the loop) meanwhile.
  template <class F>
  void Act(F&& action) {
    action();
    // answering_ is set while the answerer runs, as it may call RunFor and so come back here with
    // the same report still open; without the flag that inner Act would answer it again.
    if (answering_ || !backend_.answer_later || !backend_.ReportOpen()) return;
    answering_ = true;
    const tk::ReportAnswer given =
        answer_ ? answer_(backend_.reports.back().shown) : tk::ReportAnswer::Ok;
    answering_ = false;
    backend_.AnswerReport(given);
  }

  // Declared before app_, whose constructor is handed it, and so also destroyed after it.
  tk::HeadlessBackend backend_;
  tk::TApplication app_;
  TLoggingForm* form_ = nullptr;
  ReportAnswerer answer_;
  bool answering_ = false;
};

class HeadlessPageDriver : public HeadlessDriver {
 public:
  HeadlessPageDriver() : HeadlessDriver(true) {}
};

AIMCLICK_CONFORMANCE_DRIVER(Headless, HeadlessDriver);
AIMCLICK_CONFORMANCE_DRIVER(HeadlessAnsweredLater, HeadlessPageDriver);

}  // namespace
