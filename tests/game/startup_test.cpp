/*
 * Starts the game on the headless backend and checks its state before play, then how focus, keys,
 * closing and the boot time act on it. Each TEST_F gets a fresh GameTest, whose backend takes the
 * input and moves a virtual clock; the form's properties are read afterwards. The last test builds
 * its fixtures by hand, because it needs several starts with chosen boot times.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "game_test.h"

namespace {

TEST_F(GameTest, WindowIsBuiltFromTheStoredLayout) {
  EXPECT_EQ(form().Name(), "Form1");
  EXPECT_EQ(form().Caption(), "Form1");
  EXPECT_EQ(std::make_pair(form().Left(), form().Top()), std::make_pair(301, 160));
  EXPECT_EQ(std::make_pair(form().ClientWidth(), form().ClientHeight()), std::make_pair(139, 353));
  EXPECT_EQ(form().Color(), tk::clBtnFace);

  struct Expected {
    const tk::TControl* control;
    int left, top, width, height;
  };
  // The places are compared as stored, not clipped to the client area: the box starts at x 504
  // although the client is only 139 wide.
  for (const Expected& e :
       {Expected{form().Edit1, 504, 0, 80, 21}, Expected{form().Button1, 512, 504, 24, 23},
        Expected{form().Button2, 584, 0, 75, 25}, Expected{form().Label1, 504, 24, 56, 13},
        Expected{form().Image1, -32, 0, 690, 544}}) {
    EXPECT_EQ(e.control->Left(), e.left) << e.control->Name();
    EXPECT_EQ(e.control->Top(), e.top) << e.control->Name();
    EXPECT_EQ(e.control->Width(), e.width) << e.control->Name();
    EXPECT_EQ(e.control->Height(), e.height) << e.control->Name();
  }
  // The timer counts as a component though it has no place on the form, and the label must come
  // before the image.
  std::vector<std::string> creation_order;
  for (const auto& c : form().Components()) creation_order.push_back(c->Name());
  EXPECT_EQ(creation_order, (std::vector<std::string>{"Edit1", "Button1", "Button2", "Label1",
                                                      "Image1", "Timer1"}));

  EXPECT_EQ(Box(), "0");
  EXPECT_EQ(form().Button1->Caption(), "Button1");
  EXPECT_EQ(form().Button1->Color(), tk::clAqua);
  EXPECT_EQ(form().Button2->Caption(), "Button2");
  EXPECT_EQ(Label(), "Интервал: ");
  EXPECT_FALSE(form().Label1->ParentColor());
  EXPECT_EQ(form().Image1->Picture(), nullptr);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(Interval(), 3000u);
  // Asks the backend as well as the property, so a countdown left running behind a disabled timer
  // would show.
  EXPECT_EQ(backend.RunningCountdowns(), 0u);
#ifdef __EMSCRIPTEN__
  // A page shows the icon from the site's own files: the web build embeds none.
  EXPECT_TRUE(backend.Icon().empty());
#else
  EXPECT_EQ(backend.Icon().size(), 6u);
#endif
}

TEST_F(GameTest, FocusStartsOnTheBoxAndTabWalksTheTabOrder) {
  using Keystroke = tk::HeadlessBackend::Keystroke;
  EXPECT_EQ(backend.Focused(), form().Edit1);
  // Each step starts from the focus the last one left, so the order matters. Tab wraps from
  // Button2 to the box, and arrows move between the buttons and on to the box, but Right pressed
  // in the box leaves the focus there.
  const std::vector<std::pair<Keystroke, tk::TWinControl*>> walk{
      {Keystroke::Tab, form().Button1},  {Keystroke::Tab, form().Button2},
      {Keystroke::Tab, form().Edit1},    {Keystroke::ShiftTab, form().Button2},
      {Keystroke::Left, form().Button1}, {Keystroke::Up, form().Edit1},
      {Keystroke::Right, form().Edit1},  {Keystroke::Tab, form().Button1},
      {Keystroke::Down, form().Button2}, {Keystroke::Right, form().Edit1}};
  for (const auto& [key, expected] : walk) {
    backend.PressKey(key);
    EXPECT_EQ(backend.Focused(), expected) << "after key " << static_cast<int>(key);
  }
}

TEST_F(GameTest, SpaceAndEnterOnTheFocusedTargetScoreLikeClicks) {
  using Keystroke = tk::HeadlessBackend::Keystroke;
  // A key's release clicks once no auto-repeat followed it.
  const auto tap = [this](Keystroke key) {
    backend.PressKey(key);
    // Without this wait the click would still be pending when the score is read.
    backend.Advance(tk::TButton::kRepeatGraceMs);
  };
  backend.PressKey(Keystroke::Tab);
  tap(Keystroke::Space);
  tap(Keystroke::Enter);
  EXPECT_EQ(Box(), "2");
  backend.PressKey(Keystroke::Tab);
  tap(Keystroke::Space);  // the start button
  EXPECT_EQ(Label(), "Интервал: 3000 мс ");
}

TEST_F(GameTest, ClosingWhileTheTimerRunsEndsWithoutAnotherTick) {
  Hit();
  backend.Close(form());
  // Long enough for three ticks at 3000 ms. The first would take 3 points from the unchanged score
  // and leave "-2", so a box still at "1" shows that none ran.
  backend.Advance(10'000);
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(Box(), "1");
  EXPECT_TRUE(backend.reports.empty());
}

// The same game started twice at different moments after boot.
std::vector<std::pair<int, int>> PositionsAfterStartAt(std::uint32_t boot_ms) {
  // Deriving from the fixture lets a plain function start a game; TestBody is pure virtual in
  // testing::Test and needs a body before the type can be created. The game ends with this
  // function, so two runs never share the global Form1.
  struct Run : GameTest {
    explicit Run(std::uint32_t boot) : GameTest(boot) {}
    void TestBody() override {}
  } run(boot_ms);
  std::vector<std::pair<int, int>> positions;
  for (int i = 0; i < 5; ++i) {
    run.Hit();
    positions.emplace_back(Form1->Button1->Left(), Form1->Button1->Top());
  }
  return positions;
}

TEST(GameStartup, TwoRunsPlaceTheTargetDifferently) {
  // One millisecond's difference in boot time must change the five places, while equal boot times
  // must repeat them exactly.
  EXPECT_NE(PositionsAfterStartAt(12'345), PositionsAfterStartAt(12'346));
  EXPECT_EQ(PositionsAfterStartAt(777), PositionsAfterStartAt(777));
}

}  // namespace
