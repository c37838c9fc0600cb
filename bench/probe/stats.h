#pragma once

#include <cstddef>
#include <vector>

// A sample's mean and order statistics. Percentiles follow the nearest-rank rule: the p-th
// percentile is the smallest value with at least p % of the sample at or below it, so it is
// always a value that was measured (with fewer than 100 values, p99 is the maximum).
struct Summary {
  std::size_t count = 0;
  double mean = 0;
  double p50 = 0;
  double p99 = 0;
  double max = 0;
};

// Throws std::invalid_argument for an empty sample or a percent outside (0, 100].
double NearestRank(std::vector<double> values, double percent);
Summary Summarize(const std::vector<double>& values);
