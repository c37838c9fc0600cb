/*
 * Summarises the deviations twice, signed for the mean and absolute for the rest: -2 and 2 average
 * to 0, yet each lies 2 ms away.
 */
#include "deviation_json.h"

#include <cmath>

#include "stats.h"

void WriteDeviationFields(JsonWriter& json, const std::vector<double>& deviation_ms) {
  if (deviation_ms.empty()) return;
  std::vector<double> away;
  away.reserve(deviation_ms.size());
  for (const double deviation : deviation_ms) away.push_back(std::abs(deviation));
  const Summary distance = Summarize(away);
  json.Field("mean_deviation_ms", Summarize(deviation_ms).mean);
  json.Field("abs_deviation_p50_ms", distance.p50);
  json.Field("abs_deviation_p99_ms", distance.p99);
  json.Field("abs_deviation_max_ms", distance.max);
}
