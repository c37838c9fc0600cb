/*
 * Pins down the nearest-rank percentile and the summary that goes with it, using samples small
 * enough to rank by hand. Percentiles must be members of the sample, never values in between, so
 * they are compared exactly; only the mean is allowed rounding.
 */
#include "stats.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The rank is percent / 100 * count, rounded up, counted from 1 in sorted order. Of ten values, 50
// % is rank 5, while 51 % gives 5.1 and so rank 6. Of {4, 4, 4, 9}, 75 % is rank 3, a 4, and 76 %
// gives 3.04, so rank 4, the 9.
TEST(NearestRank, PicksTheSmallestValueWithEnoughOfTheSampleAtOrBelowIt) {
  struct Case {
    std::vector<double> values;
    double percent;
    double expected;
  };
  const std::vector<double> one_to_ten = {7, 3, 10, 1, 9, 2, 8, 4, 6, 5};  // unsorted on purpose
  for (const Case& c :
       {Case{one_to_ten, 50, 5}, Case{one_to_ten, 51, 6}, Case{one_to_ten, 10, 1},
        Case{one_to_ten, 99, 10}, Case{one_to_ten, 100, 10}, Case{one_to_ten, 0.1, 1},
        Case{{42}, 50, 42}, Case{{42}, 99, 42}, Case{{1, 2, 3}, 50, 2}, Case{{1, 2}, 50, 1},
        Case{{4, 4, 4, 9}, 75, 4}, Case{{4, 4, 4, 9}, 76, 9}}) {
    EXPECT_EQ(NearestRank(c.values, c.percent), c.expected)
        << c.percent << " % of " << c.values.size();
  }
}

TEST(NearestRank, RefusesAnEmptySampleAndPercentsOutsideTheRange) {
  EXPECT_THROW(NearestRank({}, 50), std::invalid_argument);
  // 0 is outside the range, though 0.1 and 100 are inside it.
  EXPECT_THROW(NearestRank({1, 2}, 0), std::invalid_argument);
  EXPECT_THROW(NearestRank({1, 2}, 100.5), std::invalid_argument);
  EXPECT_THROW(Summarize({}), std::invalid_argument);
}

TEST(Summarize, GivesMeanMedianP99AndMaximum) {
  std::vector<double> values;
  // The values 1 to 200 equal their own ranks: the mean is 20100 / 200, p50 is rank 100 and p99
  // rank 198, which keeps it apart from the maximum.
  for (int i = 1; i <= 200; ++i) values.push_back(i);
  const Summary summary = Summarize(values);
  EXPECT_EQ(summary.count, 200u);
  EXPECT_DOUBLE_EQ(summary.mean, 100.5);
  EXPECT_EQ(summary.p50, 100);
  EXPECT_EQ(summary.p99, 198);
  EXPECT_EQ(summary.max, 200);
}

}  // namespace
