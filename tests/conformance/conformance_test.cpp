// The toolkit's rules, held against every backend through its driver. Each backend's driver
// file registers its driver with AIMCLICK_CONFORMANCE_DRIVER (conformance_test.h).
#include "conformance_test.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/core/application.h"
#include "toolkit/core/backend_events.h"
#include "toolkit/core/drawn_controls.h"
#include "toolkit/core/report_text.h"

namespace {

using Log = std::vector<std::string>;
using Keystroke = Driver::Keystroke;

// How long a case waits for what must come; generous, since real timers on a loaded machine
// run late. Only a failing case waits this long.
constexpr int kPatience = 10'000;

constexpr std::uint32_t kRed = 0xFF0000;  // as the screen reads it, 0xRRGGBB
constexpr std::uint32_t kBlue = 0x0000FF;
// A TColor keeps blue in the high byte and the screen constants keep red there, so the same red is
// 0x0000FF here and 0xFF0000 above. Draw with the TColor constants and compare pixels with the
// others; mixed up, red and blue swap.
constexpr tk::TColor kRedColor = 0x0000FF;  // as a TColor, red in the low byte
constexpr tk::TColor kBlueColor = 0xFF0000;

// Matches whole entries only: "Edit1Change:1" does not count an "Edit1Change:12".
int Count(const Log& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Pen and brush get the same colour so that the rectangle's outline matches its inside. The label
// tests compare every pixel of an area with one colour, and an outline of another colour could
// spoil that.
void FillPicture(tk::TImage& image, tk::TColor color) {
  tk::TCanvas& canvas = image.Canvas();
  canvas.Pen.Color = color;
  canvas.Brush.Color = color;
  canvas.Rectangle(0, 0, image.Width(), image.Height());
}

// --- change events

TEST_P(Conformance, BuildingTheFormRaisesNoChange) {
  // The whole log is compared, so an Edit1Change raised while the box got its first text would
  // fail here.
  EXPECT_EQ(form().log, Log{"FormCreate:0"});
  EXPECT_EQ(driver->ShownText(*form().Edit1), "0");
}

TEST_P(Conformance, CodeWriteRaisesOneChangeBeforeTheSetterReturnsAndNoneForTheSameText) {
  // The place of "after write" in the log is the proof: the change entry has to stand before it,
  // so the handler ran inside SetText. The second write of "5" must add nothing, which the
  // comparison of the whole log shows.
  form().on_click1 = [this] {
    form().Edit1->SetText("5");
    form().log.emplace_back("after write");
    form().Edit1->SetText("5");
  };
  driver->Click(*form().Button1);
  EXPECT_EQ(form().log, (Log{"FormCreate:0", "Button1Click", "Edit1Change:5", "after write"}));
  EXPECT_EQ(driver->ShownText(*form().Edit1), "5");
}

TEST_P(Conformance, EachTypedCharacterRaisesOneChange) {
  driver->Type("12");  // the box has the focus with "0" selected: typing replaces it
  EXPECT_EQ(form().log, (Log{"FormCreate:0", "Edit1Change:1", "Edit1Change:12"}));
  EXPECT_EQ(form().Edit1->Text(), "12");
  EXPECT_EQ(driver->ShownText(*form().Edit1), "12");
}

TEST_P(Conformance, TheUsersEditIsNeverWrittenBackAndACodeWriteOnlyWhenItIsNew) {
  // Every change writes the box's own text back to it. If the backend passed such a write on to
  // the native box, the caret could move, and the "4" typed after the "3" would land elsewhere
  // than in "1342".
  form().on_change = [this] {
    form().Edit1->SetText(form().Edit1->Text());  // what the box already shows
  };
  driver->Type("12");
  driver->Press(Keystroke::Left);  // the caret between 1 and 2
  driver->Type("34");
  EXPECT_EQ(driver->ShownText(*form().Edit1), "1342") << "the caret moved: the box was rewritten";
  EXPECT_EQ(form().Edit1->Text(), "1342");
  // The handler called SetText in each of the four changes, yet none of those calls may reach the
  // native box.
  EXPECT_EQ(driver->NativeTextWrites(*form().Edit1), 0);
  EXPECT_EQ(form().log, (Log{"FormCreate:0", "Edit1Change:1", "Edit1Change:12", "Edit1Change:132",
                             "Edit1Change:1342"}));
  form().Edit1->SetText("7");
  form().Edit1->SetText("7");
  EXPECT_EQ(driver->ShownText(*form().Edit1), "7");
  // Three SetText("7") calls were made, two here and one by the change handler between them. Only
  // the first differs from what the box shows, so one native write is right.
  EXPECT_EQ(driver->NativeTextWrites(*form().Edit1), 1);
  EXPECT_EQ(Count(form().log, "Edit1Change:7"), 1);
}

// --- timers

TEST_P(Conformance, TimerTicksUntilItsHandlerDisablesIt) {
  int ticks = 0;
  form().on_timer = [this, &ticks] {
    if (++ticks == 3) form().Timer1->SetEnabled(false);
  };
  form().Timer1->SetEnabled(true);
  EXPECT_TRUE(driver->RunUntil([&ticks] { return ticks == 3; }, kPatience));
  // Room for about seven more periods of 40 ms, so a tick that came after the handler disabled the
  // timer would be counted.
  driver->RunFor(300);
  EXPECT_EQ(ticks, 3);
}

TEST_P(Conformance, HandlerThatRestartsItsOwnTimerKeepsItTicking) {
  int ticks = 0;
  form().on_timer = [this, &ticks] {
    ++ticks;
    // Drops the countdown whose tick is running and starts another from inside that tick. The
    // first tick belongs to the original countdown, so reaching three shows that restarted ones
    // fire as well.
    form().Timer1->SetEnabled(false);
    form().Timer1->SetEnabled(true);
  };
  form().Timer1->SetEnabled(true);
  EXPECT_TRUE(driver->RunUntil([&ticks] { return ticks >= 3; }, kPatience));
}

TEST_P(Conformance, NewIntervalTakesEffectAtOnceAndTheSameValueKeepsTheCountdown) {
  tk::TTimer& timer = *form().Timer1;
  timer.SetEnabled(true);
  const tk::CountdownId first = timer.Countdown();
  // Neither enabling an enabled timer nor setting the interval it already has may restart it. A
  // restart would show as another countdown id, and code that repeats such a call often would keep
  // pushing the tick away.
  timer.SetEnabled(true);
  timer.SetInterval(40);
  EXPECT_EQ(timer.Countdown(), first);
  int ticks = 0;
  form().on_timer = [&timer, &ticks] {
    // Set from inside the first tick. Were the new interval taken up only after one more 40 ms
    // period, the 300 ms wait below would see a second tick.
    if (++ticks == 1) timer.SetInterval(60'000);
  };
  EXPECT_TRUE(driver->RunUntil([&ticks] { return ticks == 1; }, kPatience));
  driver->RunFor(300);
  EXPECT_EQ(ticks, 1);
}

TEST_P(Conformance, TickOfADroppedCountdownNeverReachesTheHandler) {
  tk::TTimer& timer = *form().Timer1;
  timer.SetEnabled(true);
  // The countdown of 40 ms is dropped for one of a minute; a late expiry of the old one, as
  // the platform may have queued it, is dropped by the backend's table (countdown_table.h).
  timer.SetInterval(60'000);
  driver->RunFor(300);
  EXPECT_EQ(Count(form().log, "Timer1Timer"), 0);
}

// --- dispatch and the error report

TEST_P(Conformance, FailureEndsItsHandlerAndOkGoesOn) {
  // Expects the exact report text, the caption set before the throw, an application still running,
  // and a second button that still answers. The answer Ok is what lets the program go on.
  Log reports;
  driver->AnswerReports([&reports](const std::string& text) {
    reports.push_back(text);
    return tk::ReportAnswer::Ok;
  });
  form().on_click1 = [this] {
    form().Label1->SetCaption("step done");
    throw std::runtime_error("it broke");
  };
  driver->Click(*form().Button1);
  EXPECT_EQ(reports, Log{tk::ErrorReportText("it broke")});
  EXPECT_EQ(form().Label1->Caption(), "step done");  // nothing is undone
  EXPECT_FALSE(driver->App().Terminated());
  driver->Click(*form().Button2);
  EXPECT_EQ(form().log.back(), "Button2Click");
}

TEST_P(Conformance, FailureInAChangeHandlerIsReportedAndTheWriterGoesOn) {
  int reports = 0;
  driver->AnswerReports([&reports](const std::string&) {
    ++reports;
    return tk::ReportAnswer::Ok;
  });
  // This exception is thrown inside the SetText of the click handler. It must be caught where the
  // change handler is called, so that SetText returns normally; if it passed through, "click went
  // on" would never be logged.
  form().on_change = [] { throw std::runtime_error("bad change"); };
  form().on_click1 = [this] {
    form().Edit1->SetText("9");
    form().log.emplace_back("click went on");
  };
  driver->Click(*form().Button1);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(form().log.back(), "click went on");
  EXPECT_EQ(driver->ShownText(*form().Edit1), "9");
}

TEST_P(Conformance, TicksGoOnUnderAReportAndFurtherFailuresNeverStack) {
  int ticks_under_report = 0;
  int reports = 0;
  tk::TButton& mover = *form().Button2;
  form().on_timer = [this, &ticks_under_report, &mover] {
    // Counted before the throw below, so a failing tick still counts as one that ran under the
    // report.
    if (driver->App().ReportOpen()) ++ticks_under_report;
    mover.SetLeft(mover.Left() + 1);
    throw std::runtime_error("tick failed");
  };
  form().on_click1 = [this] {
    form().Timer1->SetEnabled(true);
    throw std::runtime_error("click failed");
  };
  bool moved_under_report = false;
  // Runs while the report is open. The first report stays unanswered until three more ticks have
  // failed under it; the second disables the timer, so that no further failures follow.
  driver->AnswerReports([&](const std::string&) {
    if (++reports == 1) {
      EXPECT_TRUE(driver->RunUntil([&] { return ticks_under_report >= 3; }, kPatience));
      // A control a tick moved is in its new place while the report stays open.
      moved_under_report = driver->NativeBounds(mover).left == mover.Left() && mover.Left() > 170;
    } else {
      form().Timer1->SetEnabled(false);
    }
    return tk::ReportAnswer::Ok;
  });
  driver->Click(*form().Button1);
  EXPECT_EQ(reports, 1);  // every tick under the report failed, and none brought up another
  EXPECT_GE(ticks_under_report, 3);
  EXPECT_TRUE(moved_under_report);
  // Once answered, the next failure brings up a report again.
  EXPECT_TRUE(driver->RunUntil([&reports] { return reports == 2; }, kPatience));
}

TEST_P(Conformance, LongReportIsShownShortened) {
  std::string message;
  // Twenty lines of 300 letters and a line break, 6020 characters in all, each line with its own
  // letter from a to t.
  for (int line = 0; line < 20; ++line) message += std::string(300, 'a' + line % 26) + "\n";
  const std::string whole = tk::ErrorReportText(message);
  Log shown;
  driver->AnswerReports([&shown](const std::string& text) {
    shown.push_back(text);
    return tk::ReportAnswer::Ok;
  });
  form().on_click1 = [&message] { throw std::runtime_error(message); };
  driver->Click(*form().Button1);
  ASSERT_EQ(shown.size(), 1u);
  // Makes sure the text was long enough to be shortened. Without this, the next check would also
  // hold for a report that is simply shown whole.
  EXPECT_NE(shown[0], whole);
  EXPECT_EQ(shown[0], tk::ShownReportText(whole));
}

TEST_P(Conformance, ShortenedReportShowsItsDetailsAndCopiesItsWholeText) {
  struct Failure {
    const char* what;
    std::string message;
  };
  const Failure table[] = {
      {"shown whole", "it broke"},
      {"shortened", std::string(3000, '7') + "\nthe end"},
  };
  for (const Failure& row : table) {
    SCOPED_TRACE(row.what);
    // Built by the same core function for both rows, so the test checks that the backend hands
    // these texts on unchanged, not how they are worded.
    const tk::ErrorReport expected = tk::MakeErrorReport(driver->App().Title(), row.message);
    // A marker instead of an empty string: if the report never comes up, the comparison fails and
    // the message says why.
    std::string details = "(not read)";
    std::string copied = "(not read)";
    // Details and copy are read inside the callback because the report is open only until the
    // answer is returned.
    driver->AnswerReports([&](const std::string&) {
      details = driver->ShowReportDetails();
      copied = driver->CopyReport();
      return tk::ReportAnswer::Ok;
    });
    form().on_click1 = [&row] { throw std::runtime_error(row.message); };
    driver->Click(*form().Button1);
    // The next row needs this report gone: a failure under an open report brings up no second one.
    EXPECT_TRUE(driver->RunUntil([this] { return !driver->App().ReportOpen(); }, kPatience));
    EXPECT_EQ(details, expected.details);
    EXPECT_EQ(copied, expected.copy);
  }
}

TEST_P(Conformance, TicksGoOnUnderAReportATickRaised) {
  int ticks = 0;
  int ticks_under_report = 0;
  form().on_timer = [this, &ticks, &ticks_under_report] {
    if (driver->App().ReportOpen()) ++ticks_under_report;
    // Only the first tick fails, so the report is raised by the timer's own handler, and the ticks
    // counted under it come from that same timer.
    if (++ticks == 1) throw std::runtime_error("first tick failed");
  };
  driver->AnswerReports([&](const std::string&) {
    EXPECT_TRUE(driver->RunUntil([&] { return ticks_under_report >= 3; }, kPatience));
    return tk::ReportAnswer::Ok;
  });
  form().Timer1->SetEnabled(true);
  // Both conditions are needed. Before the first tick no report is open either, so a wait for a
  // closed report alone would end at once.
  EXPECT_TRUE(driver->RunUntil(
      [&] { return ticks_under_report >= 3 && !driver->App().ReportOpen(); }, kPatience));
}

// --- focus and keys

TEST_P(Conformance, FirstFocusIsOnTheFirstControlInTabOrderWithItsTextSelected) {
  EXPECT_EQ(driver->Focused(), form().Edit1);
  EXPECT_EQ(driver->SelectedText(), "0");
}

TEST_P(Conformance, KeysMoveTheFocusInTabOrder) {
  struct Step {
    Keystroke key;
    const tk::TWinControl* focused;
  };
  TLoggingForm& f = form();
  // The tab order is Edit1, Button1, Button2, and it wraps at both ends: Tab on Button2 leads to
  // Edit1, Shift+Tab on Edit1 to Button2. The walk starts at Edit1, and each step starts where the
  // one before it ended, so after a failure the first wrong step is the one to look at.
  const Step walk[] = {
      {Keystroke::Tab, f.Button1},      {Keystroke::Tab, f.Button2},
      {Keystroke::Tab, f.Edit1},        {Keystroke::ShiftTab, f.Button2},
      {Keystroke::Left, f.Button1},     {Keystroke::Up, f.Edit1},
      {Keystroke::Right, f.Edit1},  // in the box the arrows move the caret
      {Keystroke::Down, f.Edit1},       {Keystroke::Tab, f.Button1},
      {Keystroke::Down, f.Button2},     {Keystroke::Right, f.Edit1},
      {Keystroke::ShiftTab, f.Button2}, {Keystroke::Up, f.Button1},
  };
  for (std::size_t i = 0; i < std::size(walk); ++i) {
    driver->Press(walk[i].key);
    EXPECT_EQ(driver->Focused(), walk[i].focused) << "step " << i;
  }
  // Moving the focus over the buttons must not click them.
  EXPECT_EQ(Count(form().log, "Button1Click") + Count(form().log, "Button2Click"), 0);
}

TEST_P(Conformance, CtrlTabIsNoFocusKey) {
  driver->Press(Keystroke::Tab);
  ASSERT_EQ(driver->Focused(), form().Button1);
  driver->Press(Keystroke::CtrlTab);
  EXPECT_EQ(driver->Focused(), form().Button1);
  driver->Press(Keystroke::ShiftTab);
  driver->Press(Keystroke::CtrlTab);
  EXPECT_EQ(driver->Focused(), form().Edit1);
  // Shift+Tab into the box selected its text, so a tab character taken as typing would have
  // replaced the "0".
  EXPECT_EQ(form().Edit1->Text(), "0");
  EXPECT_EQ(Count(form().log, "Button1Click"), 0);
}

TEST_P(Conformance, TabbingIntoTheBoxSelectsItsWholeText) {
  driver->Type("12");
  // Nothing is selected after typing, so the selection found at the end can only come from tabbing
  // back in, by way of Button1 and Button2.
  EXPECT_EQ(driver->SelectedText(), "");
  for (int i = 0; i < 3; ++i) driver->Press(Keystroke::Tab);
  EXPECT_EQ(driver->Focused(), form().Edit1);
  EXPECT_EQ(driver->SelectedText(), "12");
}

// --- Space and Enter on a button

using ClickKey = Driver::ClickKey;

// One key event for the focused button, then how long the user waits before the next.
struct Stroke {
  enum Kind { Down, Repeat, Up } kind;
  ClickKey key;
  // The timestamp sent with the event, not a time to wait for. A hold of 1000 ms by its timestamps
  // takes far less real time; only `then_ms` is really waited.
  std::uint64_t time;
  // At 0 the next event follows directly, with no messages run between the two by the test.
  int then_ms = 0;
};

// A key held from `from` to `to`, repeated after 660 ms every 40 ms.
std::vector<Stroke> Held(ClickKey key, std::uint64_t from, std::uint64_t to, int wait_after = 0) {
  std::vector<Stroke> strokes{{Stroke::Down, key, from, 20}};
  // For a hold from 1000 to 2000 the repeats are stamped 1660, 1700 and so on to 1980, nine in
  // all. A tap from 1000 to 1080 gets none. No repeat is stamped at or after the release.
  for (std::uint64_t time = from + 660; time < to; time += 40) {
    strokes.push_back({Stroke::Repeat, key, time, 20});
  }
  strokes.push_back({Stroke::Up, key, to, wait_after});
  return strokes;
}

// Joins two presses into one sequence; `first` is a copy, so neither argument's own vector
// changes.
std::vector<Stroke> operator+(std::vector<Stroke> first, const std::vector<Stroke>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

struct KeyPresses {
  const char* what;
  std::vector<Stroke> strokes;
  // Clicks expected from the whole row, the last of them from its final stroke. Each row must
  // therefore end in an Up, as Held() provides.
  int clicks;
};

TEST_P(Conformance, EachPhysicalPressOfSpaceOrEnterClicksOnceOnItsRelease) {
  const KeyPresses table[] = {
      {"Space held", Held(ClickKey::Space, 1000, 2000), 1},
      {"Enter held", Held(ClickKey::Enter, 1000, 2000), 1},
      {"two taps", Held(ClickKey::Space, 1000, 1080, 200) + Held(ClickKey::Enter, 1300, 1390), 2},
      {"two taps, the second before the first release settles",
       Held(ClickKey::Space, 1000, 1030) + Held(ClickKey::Space, 1031, 1060), 2},
      {"Space held, then Enter held",
       Held(ClickKey::Space, 1000, 2000, 200) + Held(ClickKey::Enter, 2300, 3000), 2},
  };
  driver->Press(Keystroke::Tab);
  ASSERT_EQ(driver->Focused(), form().Button1);
  for (const KeyPresses& row : table) {
    SCOPED_TRACE(row.what);
    // Counts start anew for each row.
    form().log.clear();
    const auto clicks = [this] { return Count(form().log, "Button1Click"); };
    // Stops before the last stroke, the final release, which is sent separately below so that the
    // clicks can be checked just before and just after it.
    for (std::size_t i = 0; i + 1 < row.strokes.size(); ++i) {
      const Stroke& stroke = row.strokes[i];
      switch (stroke.kind) {
        case Stroke::Down:
          driver->KeyDown(stroke.key, stroke.time);
          break;
        case Stroke::Repeat:
          driver->KeyRepeat(stroke.key, stroke.time);
          break;
        case Stroke::Up:
          driver->KeyUp(stroke.key, stroke.time);
          break;
      }
      if (stroke.then_ms > 0) driver->RunFor(stroke.then_ms);
    }
    // With one press nothing may have been clicked yet, however many repeats came; with two
    // presses only the first one's click may be there.
    const int before_last = row.clicks - 1;
    EXPECT_TRUE(driver->RunUntil([&] { return clicks() >= before_last; }, kPatience));
    EXPECT_EQ(clicks(), before_last) << "before the last release";
    driver->KeyUp(row.strokes.back().key, row.strokes.back().time);
    // A backend whose driver marks repeats can tell a real release at once, so its click must be
    // there already. For the others the click may come a little later, and the wait below covers
    // that.
    if (driver->MarksRepeats()) {
      EXPECT_EQ(clicks(), row.clicks) << "at the release itself";
    }
    EXPECT_TRUE(driver->RunUntil([&] { return clicks() >= row.clicks; }, kPatience));
    // Gives a surplus click time to arrive; the wait above ends as soon as the expected count is
    // reached.
    driver->RunFor(200);
    EXPECT_EQ(clicks(), row.clicks);
  }
}

TEST_P(Conformance, FocusLeavingAButtonWhileItsKeyIsHeldClicksNothing) {
  driver->Press(Keystroke::Tab);
  ASSERT_EQ(driver->Focused(), form().Button1);
  // The press begins on Button1 and loses the focus midway. The release reaches Button1 again, but
  // the press must have been forgotten when the focus left, so neither button may click.
  driver->KeyDown(ClickKey::Space, 1000);
  driver->RunFor(20);
  driver->Press(Keystroke::Tab);
  ASSERT_EQ(driver->Focused(), form().Button2);
  driver->Press(Keystroke::ShiftTab);  // the focus comes back before the key goes up
  ASSERT_EQ(driver->Focused(), form().Button1);
  driver->KeyUp(ClickKey::Space, 1100);
  driver->RunFor(200);
  EXPECT_EQ(Count(form().log, "Button1Click") + Count(form().log, "Button2Click"), 0);
}

TEST_P(Conformance, ButtonShowsDownWhileItsKeyIsHeldAndUpOnceReleased) {
  tk::TButton& button = *form().Button1;
  driver->Press(Keystroke::Tab);
  ASSERT_EQ(driver->Focused(), &button);
  const auto down = [&] { return driver->ShownDown(button); };
  const auto up = [&] { return !driver->ShownDown(button); };
  const auto clicks = [this] { return Count(form().log, "Button1Click"); };
  // Timestamps keep rising through the test: Space goes down at 1000 and up at 2000, Enter at 3000
  // and 4000, and the last press starts at 5000.
  std::uint64_t time = 1000;
  int pressed = 0;
  for (const ClickKey key : {ClickKey::Space, ClickKey::Enter}) {
    SCOPED_TRACE(key == ClickKey::Space ? "Space" : "Enter");
    EXPECT_TRUE(up());
    driver->KeyDown(key, time);
    EXPECT_TRUE(driver->RunUntil(down, kPatience)) << "held";
    // An auto-repeat, as the platform sends it, leaves it down.
    driver->KeyRepeat(key, time + 660);
    driver->RunFor(200);
    EXPECT_TRUE(down()) << "held through a repeat";
    driver->KeyUp(key, time + 1000);
    ++pressed;
    // Waits for both at once, since the button coming up and its click need not show at the same
    // moment.
    EXPECT_TRUE(driver->RunUntil([&] { return up() && clicks() == pressed; }, kPatience))
        << "released";
    time += 2000;
  }
  // The focus leaving while the key is held shows the button up, unclicked.
  driver->KeyDown(ClickKey::Space, time);
  EXPECT_TRUE(driver->RunUntil(down, kPatience));
  driver->Press(Keystroke::Tab);
  EXPECT_TRUE(driver->RunUntil(up, kPatience)) << "after the focus left";
  driver->KeyUp(ClickKey::Space, time + 100);
  driver->RunFor(200);
  // Still two, one for Space and one for Enter; the abandoned press added none.
  EXPECT_EQ(clicks(), pressed);
}

// --- stacking and hit tests of the drawn controls

TEST_P(Conformance, ClickOnTheSurfaceGoesToTheTopmostDrawnControl) {
  struct Hit {
    int x, y;
    Log expected;
  };
  const Hit hits[] = {
      {23, 63, {"Label1Click"}},    // the label lies above the image
      {200, 150, {"Image1Click"}},  // the play area beside the label
      {5, 45, {"Image1Click"}},
      {20, 180, {}},  // below the image: nothing there
      {270, 100, {}},
  };
  // The image takes clicks over its whole area with or without a picture, so the expected hits are
  // the same in both rounds.
  for (const bool with_picture : {false, true}) {
    if (with_picture) FillPicture(*form().Image1, kRedColor);
    for (const Hit& hit : hits) {
      form().log.clear();
      driver->ClickAt(hit.x, hit.y);
      EXPECT_EQ(form().log, hit.expected) << hit.x << "," << hit.y << " picture " << with_picture;
    }
  }
}

// The control under the press and the one under the release have to be the same. Going from (200,
// 150) to (23, 63) stays within the image, but the label is topmost at the second point, so the
// image is not clicked. Moving a little on one control, as from (23, 63) to (25, 64), still
// clicks.
TEST_P(Conformance, DrawnControlIsClickedOnlyWhenPressedAndReleasedOnIt) {
  struct Drag {
    int from_x, from_y, to_x, to_y;
    Log expected;
  };
  const Drag drags[] = {
      {23, 63, 200, 150, {}},  // pressed on the label, released over the play area
      {200, 150, 23, 63, {}},
      {200, 150, 20, 180, {}},  // released off every drawn control
      {23, 63, 25, 64, {"Label1Click"}},
      {200, 150, 150, 100, {"Image1Click"}},
  };
  for (const Drag& drag : drags) {
    form().log.clear();
    driver->PressAt(drag.from_x, drag.from_y);
    driver->ReleaseAt(drag.to_x, drag.to_y);
    EXPECT_EQ(form().log, drag.expected)
        << drag.from_x << "," << drag.from_y << " to " << drag.to_x << "," << drag.to_y;
  }
}

TEST_P(Conformance, WhereNativeControlsOverlapTheLaterOneLiesOnTopAndTakesTheClick) {
  // Outside a handler a move is applied at once.
  form().Button1->SetLeft(60);   // over the right end of the box, made before it
  form().Button2->SetLeft(110);  // over the right end of Button1, made before it
  // Button1 now starts at x 60 and Button2 at 110. The clicks at 75 and 65 must reach Button1 and
  // not the box below it, and the one at 115 must reach Button2.
  driver->ClickAt(75, 20);
  driver->ClickAt(115, 20);
  driver->ClickAt(65, 20);
  EXPECT_EQ(form().log, (Log{"FormCreate:0", "Button1Click", "Button2Click", "Button1Click"}));
}

TEST_P(Conformance, LabelIsPaintedAboveThePicture) {
  form().on_click1 = [this] { FillPicture(*form().Image1, kRedColor); };
  driver->Click(*form().Button1);
  // The picture has to be on screen first. On the bare background every pixel differs from red,
  // and the check for the label's ink would pass without a label.
  ASSERT_TRUE(driver->RunUntil([this] { return PixelAt(200, 150) == kRed; }, kPatience));
  const std::vector<std::uint32_t> label = driver->Pixels(tk::DrawnRect(*form().Label1));
  EXPECT_TRUE(std::any_of(label.begin(), label.end(), [](std::uint32_t p) { return p != kRed; }))
      << "no ink of the label's caption on the picture";
}

// --- bounds applied once

TEST_P(Conformance, ControlMovedByAHandlerMovesOnceAfterItReturns) {
  tk::TButton& moved = *form().Button2;
  const tk::TRect before = driver->NativeBounds(moved);
  EXPECT_EQ(before, (tk::TRect{170, 8, 60, 25}));
  tk::TRect seen_inside{};
  // Sets Left directly and Top through the change handler nested in SetText. The end of the nested
  // handler must not apply anything: inside the click the native button is still at (170, 8), and
  // after it one move takes it to (150, 100).
  form().on_click1 = [&] {
    moved.SetLeft(150);
    form().Edit1->SetText("7");  // its change handler sets Top: a nested handler
    seen_inside = driver->NativeBounds(moved);
  };
  form().on_change = [&moved] { moved.SetTop(100); };
  driver->Click(*form().Button1);
  EXPECT_EQ(seen_inside, before) << "seen halfway";
  EXPECT_EQ(driver->NativeBounds(moved), (tk::TRect{150, 100, 60, 25}));
  // Two properties changed, one native move. The count runs on over the test, so the move further
  // down makes it 2.
  EXPECT_EQ(driver->NativeMoves(moved), 1);
  // Outside any handler a move is applied at once.
  moved.SetLeft(120);
  EXPECT_EQ(driver->NativeBounds(moved), (tk::TRect{120, 100, 60, 25}));
  EXPECT_EQ(driver->NativeMoves(moved), 2);
}

// --- picture invalidation

TEST_P(Conformance, DrawingOnThePictureAndChangingTheCaptionRepaint) {
  const std::uint32_t background = PixelAt(200, 150);  // no picture yet: nothing drawn there
  EXPECT_NE(background, kRed);
  form().on_click1 = [this] { FillPicture(*form().Image1, kRedColor); };
  form().on_click2 = [this] { FillPicture(*form().Image1, kBlueColor); };
  driver->Click(*form().Button1);
  EXPECT_TRUE(driver->RunUntil([this] { return PixelAt(200, 150) == kRed; }, kPatience));
  driver->Click(*form().Button2);
  EXPECT_TRUE(driver->RunUntil([this] { return PixelAt(200, 150) == kBlue; }, kPatience));
  // The label's old caption is painted over once it changes.
  const tk::TRect old_caption = tk::DrawnRect(*form().Label1);
  form().on_click1 = [this] { form().Label1->SetCaption(""); };
  driver->Click(*form().Button1);
  // The picture is blue by now, so any pixel of another colour in this area is a remnant of the
  // caption.
  const auto only_picture = [&] {
    const std::vector<std::uint32_t> area = driver->Pixels(old_caption);
    return std::all_of(area.begin(), area.end(), [](std::uint32_t p) { return p == kBlue; });
  };
  EXPECT_TRUE(driver->RunUntil(only_picture, kPatience));
}

TEST_P(Conformance, CaptionChangeRepaintsTheLabelsOldAndNewArea) {
  form().on_click1 = [this] { FillPicture(*form().Image1, kRedColor); };
  driver->Click(*form().Button1);
  ASSERT_TRUE(driver->RunUntil([this] { return PixelAt(200, 150) == kRed; }, kPatience));
  const auto all_red = [this](const tk::TRect& area) {
    const std::vector<std::uint32_t> pixels = driver->Pixels(area);
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == kRed; });
  };
  const tk::TRect first = tk::DrawnRect(*form().Label1);
  form().Label1->SetCaption("Label1 caption, longer");  // still on the picture
  const tk::TRect longer = tk::DrawnRect(*form().Label1);
  // The strip below must have some width: over an empty area all_red is true, and the wait for ink
  // would run out.
  ASSERT_GT(longer.width, first.width);
  // The part only the longer caption covers. With widths of 40 and 110, say, it starts 40 to the
  // right of the label's left edge and is 70 wide.
  const tk::TRect grown{first.left + first.width, longer.top, longer.width - first.width,
                        longer.height};
  // Also makes sure the longer caption was really painted before it is replaced; otherwise there
  // would be nothing to erase in the second half.
  EXPECT_TRUE(driver->RunUntil([&] { return !all_red(grown); }, kPatience))
      << "no ink where the caption grew";
  form().Label1->SetCaption("x");
  const tk::TRect shorter = tk::DrawnRect(*form().Label1);
  // The part that only the longer caption covered, to the right of the "x". It has to turn red
  // again, which needs the old area repainted and not just the new, smaller one.
  const tk::TRect left_behind{shorter.left + shorter.width, longer.top,
                              longer.width - shorter.width, longer.height};
  EXPECT_TRUE(driver->RunUntil([&] { return all_red(left_behind); }, kPatience))
      << "the longer caption is still seen where it was";
}

}  // namespace
