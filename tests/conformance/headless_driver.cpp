// The conformance cases on the headless backend: the virtual clock, injected input.
#include "conformance_test.h"
#include "toolkit/backends/headless/headless_backend.h"

namespace {

class HeadlessDriver : public Driver {
 public:
  HeadlessDriver() : app_(backend_, ConformanceResources()) {
    app_.Initialize();
    app_.CreateForm(form_);
    app_.Run();
  }

  tk::TApplication& App() override { return app_; }
  TLoggingForm& Form() override { return *form_; }

  void Click(tk::TWinControl& control) override { backend_.Click(control); }
  void ClickAt(int x, int y) override { backend_.ClickAt(x, y); }
  void Type(const std::string& characters) override {
    auto* edit = dynamic_cast<tk::TEdit*>(backend_.Focused());
    ASSERT_NE(edit, nullptr) << "no box has the focus";
    for (const char c : characters) {
      // A typed character replaces the selection, or goes at the end.
      const bool replace = !backend_.SelectedText().empty();
      backend_.Edit(*edit, replace ? std::string(1, c) : edit->Text() + c);
    }
  }
  void Press(Key key) override {
    using K = tk::HeadlessBackend::Key;
    static constexpr K kKeys[] = {K::Tab, K::ShiftTab, K::Left, K::Right, K::Up, K::Down};
    backend_.PressKey(kKeys[static_cast<int>(key)]);
  }
  void KeyDown(ClickKey key, std::uint64_t time) override { backend_.KeyDown(Of(key), time); }
  void KeyUp(ClickKey key, std::uint64_t time) override { backend_.KeyUp(Of(key), time); }

  bool RunUntil(const std::function<bool()>& done, int bound_ms) override {
    for (int waited = 0; !done() && waited < bound_ms; ++waited) backend_.Advance(1);
    return done();
  }
  void RunFor(int ms) override { backend_.Advance(static_cast<std::uint64_t>(ms)); }

  void AnswerReports(ReportAnswerer answer) override {
    backend_.answer = [answer = std::move(answer)](const tk::HeadlessBackend::Report& report) {
      return answer ? answer(report.text) : tk::ReportAnswer::Ok;
    };
  }

  const tk::TWinControl* Focused() override { return backend_.Focused(); }
  std::string SelectedText() override { return backend_.SelectedText(); }
  std::string ShownText(const tk::TEdit& edit) override { return backend_.ShownText(edit); }
  tk::TRect NativeBounds(const tk::TWinControl& control) override {
    return backend_.NativeBounds(control).value_or(tk::TRect{});
  }
  int NativeMoves(const tk::TWinControl& control) override {
    return backend_.ChangesSeen(control, tk::Change::Bounds);
  }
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
  static tk::HeadlessBackend::Key Of(ClickKey key) {
    return key == ClickKey::Space ? tk::HeadlessBackend::Key::Space
                                  : tk::HeadlessBackend::Key::Enter;
  }

  tk::HeadlessBackend backend_;
  tk::TApplication app_;
  TLoggingForm* form_ = nullptr;
};

std::unique_ptr<Driver> MakeHeadlessDriver() { return std::make_unique<HeadlessDriver>(); }

INSTANTIATE_TEST_SUITE_P(Headless, Conformance, testing::Values(&MakeHeadlessDriver));

}  // namespace
