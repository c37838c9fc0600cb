/*
 * Computes percentiles by partly sorting a copy of the sample and gathers them with the mean and
 * maximum, rejecting an empty sample before anything is divided or indexed.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

double NearestRank(std::vector<double> values, double percent) {
  if (values.empty()) throw std::invalid_argument("percentile of an empty sample");
  // Written as a negation so that NaN, which fails both comparisons, is rejected too.
  if (!(percent > 0 && percent <= 100)) throw std::invalid_argument("percent outside (0, 100]");
  // With 5 values, 50 percent gives ceil(2.5) = 3, hence index 2, the third smallest.
  const auto rank =
      static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(values.size())));
  const auto index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                   values.end());
  return values[index];
}

Summary Summarize(const std::vector<double>& values) {
  if (values.empty()) throw std::invalid_argument("summary of an empty sample");
  return {.count = values.size(),
          .mean = std::accumulate(values.begin(), values.end(), 0.0) /
                  static_cast<double>(values.size()),
          .p50 = NearestRank(values, 50),
          .p99 = NearestRank(values, 99),
          .max = *std::max_element(values.begin(), values.end())};
}
