#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

// Streams JSON, placing the commas and colons itself. Numbers that are not finite are written
// as null, the only spelling JSON has for a missing value.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);

  void Value(double number);
  void Value(std::int64_t number);
  void Value(std::string_view text);
  void Value(const std::vector<double>& numbers);

  // A key with its value, inside an object.
  template <class T>
  void Field(std::string_view key, const T& value) {
    Key(key);
    Value(value);
  }

 private:
  void BeforeValue();
  void Quoted(std::string_view text);

  std::ostream& out_;
  std::vector<bool> first_in_level_;
  bool after_key_ = false;
};
