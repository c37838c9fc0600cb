// The conformance cases on the web backend, in a page of headless Chromium: real timers, input
// as the page's own events dispatched to its elements, reports answered by clicking their
// dialog's buttons once what opened them has returned. Waiting runs the page's event loop
// (emscripten_sleep, so this suite alone is built with Asyncify).
#include <emscripten.h>

#include "conformance_test.h"
#include "toolkit/backends/web/web_backend.h"

namespace {

// The page's elements of the one form on show; natives by the order they were added.
// clang-format off
EM_JS(void, js_watch_page, (), {
  const page = AimclickPage;
  page.driverWrites = new Map();
  page.driverMoves = new Map();
  if (page.driverWatching) return;
  page.driverWatching = true;
  const write = page.writeText;
  page.writeText = function(form, index, text) {
    page.driverWrites.set(index, (page.driverWrites.get(index) || 0) + 1);
    return write.call(this, form, index, text);
  };
  const place = page.placeNative;
  page.placeNative = function(form, index, left, top, width, height) {
    const native = document.querySelectorAll(".tk-window:not([hidden]) .tk-native")[index];
    if (native && (native.style.left !== left + "px" || native.style.top !== top + "px")) {
      page.driverMoves.set(index, (page.driverMoves.get(index) || 0) + 1);
    }
    return place.call(this, form, index, left, top, width, height);
  };
});
EM_JS(int, js_writes, (int index), { return AimclickPage.driverWrites.get(index) || 0; });
EM_JS(int, js_moves, (int index), { return AimclickPage.driverMoves.get(index) || 0; });
EM_JS(void, js_click, (int index), {
  document.querySelectorAll(".tk-window:not([hidden]) .tk-native")[index].click();
});
// What a user's click does at (x, y) of the client area: the topmost element there takes it
// (a button clicks, a box takes the focus), or else the canvas gets a press and a release.
// Found by the elements' places, as (x, y) may lie beyond the part of the window in view.
EM_JS(void, js_click_at, (int x, int y), {
  const natives = [...document.querySelectorAll(".tk-window:not([hidden]) .tk-native")];
  const under = natives.reverse().find((native) => x >= native.offsetLeft &&
      y >= native.offsetTop && x < native.offsetLeft + native.offsetWidth &&
      y < native.offsetTop + native.offsetHeight);
  if (under && under.tagName === "BUTTON") {
    under.click();
  } else if (under) {
    under.focus({preventScroll: true});
  } else {
    const canvas = document.querySelector(".tk-window:not([hidden]) .tk-surface");
    const box = canvas.getBoundingClientRect();
    for (const type of ["pointerdown", "pointerup"]) {
      canvas.dispatchEvent(new PointerEvent(type, {bubbles: true, cancelable: true, button: 0,
          pointerId: 1, isPrimary: true, clientX: box.left + x + 0.5, clientY: box.top + y + 0.5}));
    }
  }
});
EM_JS(void, js_pointer, (int type, int x, int y), {
  const canvas = document.querySelector(".tk-window:not([hidden]) .tk-surface");
  const box = canvas.getBoundingClientRect();
  canvas.dispatchEvent(new PointerEvent(type === 0 ? "pointerdown" : "pointerup", {bubbles: true,
      cancelable: true, button: 0, pointerId: 1, isPrimary: true, clientX: box.left + x + 0.5,
      clientY: box.top + y + 0.5}));
});
// One editing action: the character replaces the selection, as typing does.
EM_JS(void, js_type, (int character), {
  const box = document.activeElement;
  box.setRangeText(String.fromCharCode(character), box.selectionStart, box.selectionEnd, "end");
  box.dispatchEvent(new InputEvent("input", {bubbles: true, inputType: "insertText",
                                             data: String.fromCharCode(character)}));
});
// A key going down or up on the focused element, at `time` (the event's timeStamp), or now.
// The page's own default action of an arrow key in a box, moving its caret, is done here: an
// event made by a script has none.
// down: 0 a release, 1 a press, 2 a held key's repeat.
EM_JS(void, js_key, (const char* name, int down, int shift, int ctrl, double time), {
  const target = document.activeElement;
  const key = UTF8ToString(name);
  const event = new KeyboardEvent(down ? "keydown" : "keyup", {key: key, bubbles: true,
      cancelable: true, shiftKey: shift !== 0, ctrlKey: ctrl !== 0, repeat: down === 2});
  if (time >= 0) Object.defineProperty(event, "timeStamp", {value: time});
  const unstopped = target.dispatchEvent(event);
  if (unstopped && down && target.tagName === "INPUT" &&
      (key === "ArrowLeft" || key === "ArrowRight")) {
    const at = Math.max(0, Math.min(target.value.length,
                                    target.selectionStart + (key === "ArrowLeft" ? -1 : 1)));
    target.setSelectionRange(at, at);
  }
});
EM_JS(int, js_focused_index, (), {
  const natives = [...document.querySelectorAll(".tk-window:not([hidden]) .tk-native")];
  return natives.indexOf(document.activeElement);
});
EM_JS(char*, js_selected_text, (), {
  const box = document.activeElement;
  return AimclickPage.heapText(box && box.tagName === "INPUT" ?
      box.value.substring(box.selectionStart, box.selectionEnd) : "");
});
EM_JS(char*, js_shown_text, (int index), {
  return AimclickPage.heapText(
      document.querySelectorAll(".tk-window:not([hidden]) .tk-native")[index].value);
});
EM_JS(void, js_native_bounds, (int index, int* out), {
  const native = document.querySelectorAll(".tk-window:not([hidden]) .tk-native")[index];
  HEAP32.set([native.offsetLeft, native.offsetTop, native.offsetWidth, native.offsetHeight],
             out >> 2);
});
EM_JS(void, js_pixels, (int left, int top, int width, int height, std::uint32_t* out), {
  const canvas = document.querySelector(".tk-window:not([hidden]) .tk-surface");
  const data = canvas.getContext("2d").getImageData(left, top, width, height).data;
  for (let i = 0; i < width * height; ++i) {
    HEAPU32[(out >> 2) + i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
  }
});
// The open report's text, or null.
EM_JS(char*, js_open_report_text, (), {
  const text = document.querySelector("dialog.tk-report[open] .tk-report-text");
  return text ? AimclickPage.heapText(text.textContent) : 0;
});
// Opens the open report's details as a click on "Show Details..." does, and returns what they
// show; empty when it has none.
EM_JS(char*, js_show_report_details, (), {
  const details = document.querySelector("dialog.tk-report[open] details");
  if (!details) return AimclickPage.heapText("");
  details.querySelector("summary").click();
  const shown = details.open ? details.querySelector("pre").textContent : "(no details shown)";
  return AimclickPage.heapText(shown);
});
// What a copy (Ctrl+C, the browser's Copy) on the open report puts on the clipboard: the copy
// event the browser sends to the focused element, given a clipboard of its own.
EM_JS(char*, js_copy_report, (), {
  const clipboard = new DataTransfer();
  clipboard.setData("text/plain", "(nothing copied)");
  const event = new ClipboardEvent("copy", {clipboardData: clipboard, bubbles: true,
                                            cancelable: true});
  (document.activeElement || document.body).dispatchEvent(event);
  return AimclickPage.heapText(clipboard.getData("text/plain"));
});
EM_JS(int, js_shown_down, (int index), {
  return document.querySelectorAll(".tk-window:not([hidden]) .tk-native")[index]
      .classList.contains("tk-down") ? 1 : 0;
});
EM_JS(void, js_answer_report, (int ok), {
  const buttons = document.querySelectorAll("dialog.tk-report[open] .tk-report-buttons button");
  buttons[ok ? 0 : 1].click();
});
// clang-format on

std::string Taken(char* text) {
  std::string taken = text == nullptr ? std::string() : std::string(text);
  std::free(text);
  return taken;
}

class WebDriver : public Driver {
 public:
  WebDriver() : app_(backend_, ConformanceResources()) {
    app_.Initialize();
    app_.CreateForm(form_);
    js_watch_page();
    form_->Show();
    natives_ = form_->NativeControls();
  }

  tk::TApplication& App() override { return app_; }
  TLoggingForm& Form() override { return *form_; }

  void Click(tk::TWinControl& control) override {
    Act([&] { js_click(IndexOf(control)); });
  }
  void ClickAt(int x, int y) override {
    Act([&] { js_click_at(x, y); });
  }
  void PressAt(int x, int y) override {
    Act([&] { js_pointer(0, x, y); });
  }
  void ReleaseAt(int x, int y) override {
    Act([&] { js_pointer(1, x, y); });
  }
  void Type(const std::string& characters) override {
    ASSERT_NE(dynamic_cast<const tk::TEdit*>(Focused()), nullptr) << "no box has the focus";
    for (const char c : characters) Act([&] { js_type(c); });
  }
  void Press(Keystroke key) override {
    static constexpr const char* kNames[] = {"Tab",     "Tab",       "ArrowLeft", "ArrowRight",
                                             "ArrowUp", "ArrowDown", "Tab"};
    const char* name = kNames[static_cast<int>(key)];
    const int shift = key == Keystroke::ShiftTab ? 1 : 0;
    const int ctrl = key == Keystroke::CtrlTab ? 1 : 0;
    Act([&] {
      js_key(name, 1, shift, ctrl, -1);
      js_key(name, 0, shift, ctrl, -1);
    });
  }
  void KeyDown(ClickKey key, std::uint64_t time) override {
    Act([&] { js_key(NameOf(key), 1, 0, 0, static_cast<double>(time)); });
  }
  void KeyUp(ClickKey key, std::uint64_t time) override {
    Act([&] { js_key(NameOf(key), 0, 0, 0, static_cast<double>(time)); });
  }
  // A page sees a held key's repeats as key-downs marked `repeat`.
  void KeyRepeat(ClickKey key, std::uint64_t time) override {
    Act([&] { js_key(NameOf(key), 2, 0, 0, static_cast<double>(time)); });
  }
  bool MarksRepeats() const override { return true; }

  bool RunUntil(const std::function<bool()>& done, int bound_ms) override {
    const double until = emscripten_get_now() + bound_ms;
    while (!done() && emscripten_get_now() < until) Wait();
    return done();
  }
  void RunFor(int ms) override {
    const double until = emscripten_get_now() + ms;
    while (emscripten_get_now() < until) Wait();
  }

  void AnswerReports(ReportAnswerer answer) override { answer_ = std::move(answer); }
  std::string ShowReportDetails() override { return Taken(js_show_report_details()); }
  std::string CopyReport() override { return Taken(js_copy_report()); }

  const tk::TWinControl* Focused() override {
    const int index = js_focused_index();
    return index < 0 ? nullptr : natives_.at(static_cast<std::size_t>(index));
  }
  std::string SelectedText() override { return Taken(js_selected_text()); }
  std::string ShownText(const tk::TEdit& edit) override {
    return Taken(js_shown_text(IndexOf(edit)));
  }
  int NativeTextWrites(const tk::TEdit& edit) override { return js_writes(IndexOf(edit)); }
  tk::TRect NativeBounds(const tk::TWinControl& control) override {
    int bounds[4] = {};
    js_native_bounds(IndexOf(control), bounds);
    return {bounds[0], bounds[1], bounds[2], bounds[3]};
  }
  int NativeMoves(const tk::TWinControl& control) override { return js_moves(IndexOf(control)); }
  bool ShownDown(const tk::TButton& button) override { return js_shown_down(IndexOf(button)) != 0; }
  std::vector<std::uint32_t> Pixels(const tk::TRect& area) override {
    // The page repaints at its next frames.
    RunFor(50);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.width * area.height));
    js_pixels(area.left, area.top, area.width, area.height, pixels.data());
    return pixels;
  }

 private:
  static const char* NameOf(ClickKey key) { return key == ClickKey::Space ? " " : "Enter"; }

  int IndexOf(const tk::TControl& control) const {
    for (std::size_t i = 0; i < natives_.size(); ++i) {
      if (natives_[i] == &control) return static_cast<int>(i);
    }
    ADD_FAILURE() << "not a native control: " << control.Name();
    return 0;
  }

  // One step of the page's event loop, then an open report is answered, as a user turns to it.
  void Wait() {
    emscripten_sleep(2);
    AnswerOpenReport();
  }

  template <class F>
  void Act(F&& action) {
    action();
    AnswerOpenReport();
  }

  void AnswerOpenReport() {
    if (answering_) return;
    char* text = js_open_report_text();
    if (text == nullptr) return;
    const std::string shown = Taken(text);
    answering_ = true;
    const tk::ReportAnswer given = answer_ ? answer_(shown) : tk::ReportAnswer::Ok;
    answering_ = false;
    js_answer_report(given == tk::ReportAnswer::Ok ? 1 : 0);
  }

  tk::WebBackend backend_;
  tk::TApplication app_;
  TLoggingForm* form_ = nullptr;
  std::vector<tk::TWinControl*> natives_;
  ReportAnswerer answer_;
  bool answering_ = false;
};

AIMCLICK_CONFORMANCE_DRIVER(Web, WebDriver);

}  // namespace
