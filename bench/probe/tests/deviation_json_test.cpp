#include "deviation_json.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Written(const std::vector<double>& deviation_ms) {
  std::ostringstream out;
  JsonWriter json(out);
  json.BeginObject();
  WriteDeviationFields(json, deviation_ms);
  json.EndObject();
  return out.str();
}

// The mean keeps the sign, so early and late ticks can cancel out; the percentiles are of the
// distances, so an early tick counts as far off as a late one.
TEST(DeviationJson, MeanIsSignedAndPercentilesAreOfTheDistances) {
  EXPECT_EQ(Written({}), "{}");
  EXPECT_EQ(Written({-4, 1, 3}),
            R"({"mean_deviation_ms":0,"abs_deviation_p50_ms":3,"abs_deviation_p99_ms":4,)"
            R"("abs_deviation_max_ms":4})");
}

}  // namespace
