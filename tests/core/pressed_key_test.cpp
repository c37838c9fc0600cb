#include "toolkit/core/pressed_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kSpace = 1;
constexpr int kEnter = 2;

// What reaches a focused button: key events with the windowing system's timestamps and its
// repeat marks, and the moment when every event already queued has been handled.
struct Event {
  enum Kind { Press, Release, Settle } kind;
  int key = 0;
  std::uint64_t time = 0;
  tk::RepeatMark mark = tk::RepeatMark::Unmarked;
};

struct Case {
  std::string what;
  std::vector<Event> events;
  // After which events the button clicks, by their index.
  std::vector<int> clicks_after;
};

class PressedKeyTest : public testing::TestWithParam<Case> {};

TEST_P(PressedKeyTest, ClicksOncePerPhysicalPressOnItsRelease) {
  tk::PressedKey pressed;
  std::vector<int> clicks_after;
  const std::vector<Event>& events = GetParam().events;
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    const Event& event = events[i];
    bool click = false;
    switch (event.kind) {
      case Event::Press:
        click = pressed.Press(event.key, event.time, event.mark);
        break;
      case Event::Release:
        click = pressed.Release(event.key, event.time, event.mark);
        break;
      case Event::Settle:
        click = pressed.Settle();
        break;
    }
    if (click) clicks_after.push_back(i);
  }
  EXPECT_EQ(clicks_after, GetParam().clicks_after);
  EXPECT_FALSE(pressed.Held());
}

constexpr Event::Kind P = Event::Press, R = Event::Release, S = Event::Settle;
constexpr tk::RepeatMark kOwn = tk::RepeatMark::Physical, kRepeat = tk::RepeatMark::Repeat;

INSTANTIATE_TEST_SUITE_P(
    Cases, PressedKeyTest,
    testing::Values(
        Case{"TapClicksOnceSettled", {{P, kSpace, 10}, {R, kSpace, 90}, {S}}, {2}},
        // The server's repeat, with the repeat's press read before the release settles.
        Case{"HeldKeyRepeatsAsReleaseAndPressWithOneTime",
             {{P, kEnter, 10},
              {R, kEnter, 670},
              {P, kEnter, 670},
              {S},
              {R, kEnter, 710},
              {P, kEnter, 710},
              {S},
              {R, kEnter, 900},
              {S}},
             {8}},
        Case{"RepeatedPressWithoutARelease",
             {{P, kSpace, 10}, {P, kSpace, 670}, {P, kSpace, 710}, {R, kSpace, 800}, {S}},
             {4}},
        // Two presses of a fast hand: the second press ends the first before it settles.
        Case{"SecondPressBeforeTheReleaseSettles",
             {{P, kSpace, 10}, {R, kSpace, 40}, {P, kSpace, 41}, {R, kSpace, 70}, {S}},
             {2, 4}},
        Case{"OtherKeyPressedBeforeTheReleaseSettles",
             {{P, kSpace, 10}, {R, kSpace, 40}, {P, kEnter, 40}, {R, kEnter, 70}, {S}},
             {2, 4}},
        Case{"OtherKeyWhileOneIsHeldAddsNothing",
             {{P, kSpace, 10}, {P, kEnter, 20}, {R, kEnter, 30}, {S}, {R, kSpace, 90}, {S}},
             {5}},
        Case{"ReleaseWithoutAPressOnTheButton", {{R, kSpace, 10}, {S}, {S}}, {}},
        // Platforms that mark their repeats: the release is the end, nothing waits.
        Case{"MarkedTapClicksOnItsRelease", {{P, kSpace, 10, kOwn}, {R, kSpace, 90, kOwn}}, {1}},
        Case{"MarkedRepeatsAsPressesAlone",
             {{P, kEnter, 10, kOwn},
              {P, kEnter, 510, kRepeat},
              {P, kEnter, 543, kRepeat},
              {R, kEnter, 600, kOwn},
              {S}},
             {3}},
        Case{"MarkedRepeatsAsReleaseAndPressPairs",
             {{P, kSpace, 10, kOwn},
              {R, kSpace, 510, kRepeat},
              {P, kSpace, 510, kRepeat},
              {R, kSpace, 543, kRepeat},
              {P, kSpace, 543, kRepeat},
              {R, kSpace, 600, kOwn}},
             {5}},
        Case{"MarkedTwoFastTaps",
             {{P, kSpace, 10, kOwn},
              {R, kSpace, 40, kOwn},
              {P, kSpace, 41, kOwn},
              {R, kSpace, 70, kOwn}},
             {1, 3}},
        // The key went down before the focus came to the button: no press of the button's.
        Case{"RepeatsOfAKeyPressedElsewhere",
             {{P, kSpace, 510, kRepeat}, {P, kSpace, 543, kRepeat}, {R, kSpace, 600, kOwn}},
             {}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.what; });

TEST(PressedKey, LosingTheFocusEndsThePressWithoutAClick) {
  tk::PressedKey pressed;
  pressed.Press(kSpace, 10, tk::RepeatMark::Unmarked);
  EXPECT_TRUE(pressed.Held());
  pressed.Release(kSpace, 50, tk::RepeatMark::Unmarked);
  pressed.Cancel();
  EXPECT_FALSE(pressed.Settle());
  EXPECT_FALSE(pressed.Held());
}

}  // namespace
