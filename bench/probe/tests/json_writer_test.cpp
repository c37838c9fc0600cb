/*
 * Compares the JSON writer's whole output with an exact string, once for punctuation and nesting
 * and once for escapes and number formats, so a stray comma or space fails too.
 */
#include "json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

TEST(JsonWriter, PlacesCommasAndColonsInNestedObjectsAndArrays) {
  std::ostringstream out;
  JsonWriter json(out);
  json.BeginObject();
  json.Field("count", std::int64_t{3});
  json.Key("game");
  json.BeginObject();
  json.Field("median_ms", 61.25);
  json.Field("samples", std::vector<double>{1, 2.5});
  json.Field("none", std::vector<double>{});
  json.EndObject();
  json.Key("threads");
  json.BeginArray();
  json.BeginObject();
  json.Field("name", std::string_view("aimclick"));
  json.EndObject();
  // An empty object after a full one: a comma belongs before it and nothing inside it.
  json.BeginObject();
  json.EndObject();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(
      out.str(),
      R"({"count":3,"game":{"median_ms":61.25,"samples":[1,2.5],"none":[]},"threads":[{"name":"aimclick"},{}]})");
}

TEST(JsonWriter, EscapesTextAndWritesNumbersWithoutAValueAsNull) {
  std::ostringstream out;
  JsonWriter json(out);
  json.BeginArray();
  json.Value(std::string_view("say \"hi\"\\\n\x01Интервал"));
  json.Value(std::numeric_limits<double>::quiet_NaN());
  json.Value(std::numeric_limits<double>::infinity());
  json.Value(0.001234567891);
  json.EndArray();
  EXPECT_EQ(out.str(), "[\"say \\\"hi\\\"\\\\\\n\\u0001Интервал\",null,null,0.001234567891]");
}

}  // namespace
