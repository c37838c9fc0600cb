// Long play on the headless backend: a seeded random mix of hits, start presses, edits of
// every kind a person can make and time passing, with error reports answered OK after a
// while, checked against the reference model after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "game_test.h"
#include "random_draw.h"
#include "reference_game.h"
#include "toolkit/core/colors.h"

namespace {

// An unset or empty variable gives the fallback. Text that does not start with a number makes
// std::stoull throw.
std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::stoull(value) : fallback;
}

// Up to 4.5 s to answer a report, the same for the game and the model.
std::uint64_t ThinkTime(std::uint64_t report) { return (report * 2654435761u) % 4500; }

// The intervals the game can reach: each step takes 400 ms off 3000, and the step from 600 to 200
// falls below 400 and goes back to 3000.
const std::set<std::uint32_t> kRungs{3000, 2600, 2200, 1800, 1400, 1000, 600};

// What a person may leave in the box: numbers in every form the reader takes, and text it
// must refuse.
class BoxTexts {
 public:
  explicit BoxTexts(std::mt19937_64& random) : random_(random) {}

  // Draws near the current score, multiples of ten, any 32-bit value, blanks with a sign, values
  // at the limits, and prefixed numbers.
  std::string Readable(std::int32_t score) {
    switch (Below(6)) {
      case 0:
        // Up to ten either side of the score, worked out in 64 bits and clamped so that a score at
        // a limit does not overflow.
        return std::to_string(std::clamp<std::int64_t>(
            std::int64_t{score} + static_cast<std::int64_t>(Below(21)) - 10, INT32_MIN, INT32_MAX));
      case 1:
        // Multiples of ten from -200 to 200, the values that make the game step its interval.
        return std::to_string(static_cast<std::int32_t>(Below(41)) * 10 - 200);
      case 2:
        return std::to_string(static_cast<std::int32_t>(random_()));
      case 3:
        return std::string(Below(3), ' ') + (Below(2) ? "\t" : "") + (Below(2) ? "-" : "+") +
               std::to_string(Below(1000));
      case 4:
        // Values at or near the limits, where a hit or a charge wraps: -2147483646 - 3 becomes
        // 2147483647.
        return Pick({"2147483647", "-2147483648", "-2147483646", "2147483640", "0", "-0"});
      default:
        return Prefixed();
    }
  }

  // The test does not depend on the reader refusing these: the game and the model each read the
  // text for themselves and only have to agree.
  std::string Unreadable() {
    switch (Below(6)) {
      case 0:
        return Pick({"", "-", "+", "$", "0x", "%", "&", "x"});
      case 1:
        // The first two are one past the decimal limits; the hexadecimal, octal and binary ones
        // are all 2^32, one more than 32 bits can hold.
        return Pick({"2147483648", "-2147483649", "99999999999999999999", "$100000000",
                     "&40000000000", "%1" + std::string(32, '0')});
      case 2:
        return Pick({"42 ", "4 2", "abc", "1.5", "1e3", "$G", "%2", "&8", "--1", "١٢"});
      case 3:
        return std::string(300, static_cast<char>('0' + Below(10)));
      case 4:
        return std::string(299, ' ') + "7";
      default: {
        std::string text(300, ' ');
        // Any printable ASCII character, from the blank (32) to the tilde (126).
        for (char& c : text) c = static_cast<char>(' ' + Below(95));
        return text;
      }
    }
  }

 private:
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }

  std::string Pick(std::initializer_list<std::string> texts) {
    return *(texts.begin() + static_cast<std::ptrdiff_t>(Below(texts.size())));
  }

  std::string Prefixed() {
    const auto bits = static_cast<std::uint32_t>(random_());
    const std::string sign = Below(3) == 0 ? "-" : "";
    char digits[40];
    switch (Below(4)) {
      case 0:
        std::snprintf(digits, sizeof digits, "%X", bits);
        return sign + Pick({"$", "x", "X", "0x", "0X"}) + digits;
      case 1:
        std::snprintf(digits, sizeof digits, "%o", bits);
        return sign + "&" + digits;
      case 2: {
        std::string binary;
        // Puts each lower bit behind the next higher one, so 6 becomes "110". Zero gives no digits
        // at all, which is why a "0" follows the percent sign below.
        for (std::uint32_t b = bits; b != 0; b >>= 1) binary.insert(binary.begin(), '0' + (b & 1));
        return sign + "%0" + binary;
      }
      default:
        // Always ten, with a lower-case digit behind up to 19 zeros: the length of the text must
        // not be taken for the size of the number.
        return sign + "$" + std::string(Below(20), '0') + "a";
    }
  }

  std::mt19937_64& random_;
};

// Plays the real game and a ReferenceGame side by side from one seed. The game's generator is
// seeded again here, after the base class has started the game, so that both draw the same places
// for the target.
struct SoakTest : GameTest {
  SoakTest() {
    SeedRandom(seed);
    // Time goes on while a report is open, so ticks can run inside this callback and meet the same
    // unreadable text. They must not open another report; the counter would then reach 2. The
    // report is counted before its think time is taken, as the model does: the first one waits
    // 2761 ms.
    backend.answer = [this](const tk::HeadlessBackend::Report&) {
      ++open_reports;
      most_open_reports = std::max(most_open_reports, open_reports);
      backend.Advance(ThinkTime(++reports_seen));
      --open_reports;
      return tk::ReportAnswer::Ok;
    };
  }

  // Stops at the first step where the game and the model part ways.
  void ExpectAgreement(std::uint64_t step, const std::string& action) {
    const std::string where =
        "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", " + action;
    ASSERT_LE(most_open_reports, 1) << where;
    ASSERT_EQ(Box(), model.box) << where;
    ASSERT_EQ(scores, model.scores) << where;
    ASSERT_EQ(Interval(), model.interval) << where;
    ASSERT_TRUE(kRungs.contains(Interval())) << where;
    ASSERT_EQ(form().Timer1->Enabled(), model.enabled) << where;
    // A disabled timer has no time left to compare, hence nullopt rather than zero.
    ASSERT_EQ(backend.UntilTick(*form().Timer1),
              model.enabled ? std::optional(model.due - model.now) : std::nullopt)
        << where;
    ASSERT_EQ(Label(), model.label) << where;
    ASSERT_EQ(form().Button1->Left(), model.left) << where;
    ASSERT_EQ(form().Button1->Top(), model.top) << where;
    // Until the first move the target stands at 512, 504, outside the range that random places
    // fall in.
    if (model.moves > 0) {
      const int left = form().Button1->Left(), top = form().Button1->Top();
      ASSERT_TRUE(left >= 0 && left <= 499 && top >= 0 && top <= 499) << where;
    }
    ASSERT_EQ(reports_seen, model.reports) << where;
    // One step can bring several reports; their number is checked above and the text of the last
    // one here. Clearing the list keeps an old report from being compared in a later step.
    if (!backend.reports.empty()) {
      ASSERT_EQ(backend.reports.back().title, "aimclick") << where;
      ASSERT_EQ(backend.reports.back().text, model.last_report) << where;
      backend.reports.clear();
    }
    const tk::TBitmap* picture = form().Image1->Picture();
    ASSERT_EQ(picture != nullptr, model.filled) << where;
    if (picture != nullptr) {
      // Two opposite corners of the 690 by 544 bitmap stand for the whole fill, since reading
      // every pixel after every step would be slow.
      ASSERT_EQ(picture->Pixel(0, 0), tk::ToPixel(tk::clPurple)) << where;
      ASSERT_EQ(picture->Pixel(689, 543), tk::ToPixel(tk::clPurple)) << where;
    }
    ASSERT_EQ(backend.ExitStatus(), std::nullopt) << where;
    ASSERT_FALSE(app.Terminated()) << where;
  }

  // AIMCLICK_SOAK_SEED plays another game; a failure names the seed and step to replay.
  const std::uint32_t seed =
      static_cast<std::uint32_t>(FromEnvironment("AIMCLICK_SOAK_SEED", 20240611));
  // Has to stay declared after `seed`, which it reads while the members are being initialised.
  ReferenceGame model{seed, ThinkTime};
  std::uint64_t reports_seen = 0;
  int open_reports = 0;
  int most_open_reports = 0;
};

TEST_F(SoakTest, LongPlayKeepsEveryRuleAndNeverStacksReports) {
  const std::uint64_t target_ticks = FromEnvironment("AIMCLICK_SOAK_TICKS", SOAK_TICKS);
  // One generator chooses both actions and texts, so the seed alone fixes the sequence. It is
  // separate from the generators that place the target.
  std::mt19937_64 random(seed);
  BoxTexts texts(random);
  const auto started = std::chrono::steady_clock::now();

  std::uint64_t step = 0;
  // Play is measured in the model's ticks, not steps, as a step may bring none or several.
  while (model.ticks < target_ticks) {
    ++step;
    // The model's box can stand for the game's, because the step before ended with both equal.
    const bool readable = reference::ReadScore(model.box).has_value();
    const std::uint64_t roll = random() % 100;
    std::string action;
    // An unreadable box is repaired in 30 of 100 rolls. Otherwise play goes on with it, so that
    // hits and ticks also meet text they cannot read.
    if (!readable && roll < 30) {
      action = "repair";
      const std::string text = texts.Readable(model.scores);
      Type(text);
      model.Edit(text);
    } else if (roll < 55) {
      // The next tick exactly, or a hit that starts the clock.
      if (model.enabled) {
        action = "tick";
        // Lands exactly on the due time, where being off by one millisecond would show.
        const std::uint64_t wait = model.due - model.now;
        backend.Advance(wait);
        model.Advance(wait);
      } else {
        action = "first hit";
        Hit();
        model.Hit();
      }
    } else if (roll < 65) {
      // Up to two and a half intervals, 0 to 7499 ms at 3000, so a wait can end between ticks or
      // run through more than one.
      const std::uint64_t wait = random() % (model.interval * 5 / 2);
      action = "wait " + std::to_string(wait);
      backend.Advance(wait);
      model.Advance(wait);
    } else if (roll < 83) {
      action = "hit";
      Hit();
      model.Hit();
    } else if (roll < 86) {
      action = "start";
      // In the model a start press on a running timer changes the label but leaves the countdown
      // alone; the comparison holds the game to that.
      backend.Click(*form().Button2);
      model.Start();
    } else {
      // Six edits in ten are readable and three come from Unreadable. The tenth types the text
      // already there, which must not count as a change or step the interval again.
      const std::uint64_t kind = random() % 10;
      const std::string text = kind < 6   ? texts.Readable(model.scores)
                               : kind < 9 ? texts.Unreadable()
                                          : model.box;
      action = "edit \"" + text + "\"";
      Type(text);
      model.Edit(text);
    }
    ExpectAgreement(step, action);
    // A failed ASSERT only leaves ExpectAgreement, so the loop has to stop here itself; later
    // steps would merely repeat the first difference.
    if (HasFatalFailure()) return;
  }

  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::cout << "soak, seed " << seed << ": " << model.ticks << " ticks, " << step << " steps, "
            << model.reports << " error reports, " << static_cast<double>(model.now) / 3.6e6
            << " h of play in " << took.count() << " s\n";
  // Guards against a run that agreed without trying much: at least one report and one painted play
  // area must have occurred.
  EXPECT_GE(model.reports, 1u);
  EXPECT_TRUE(model.filled);
}

}  // namespace
