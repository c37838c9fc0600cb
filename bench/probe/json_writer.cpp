/*
 * Writes JSON straight to the stream, with one flag per open object or array telling whether its
 * next item is the first. Keys, values and opening brackets pass through BeforeValue(), which
 * places the comma. Nothing checks the nesting, so the caller must pair each Begin with its End
 * and give each key one value.
 */
#include "json_writer.h"

#include <cmath>
#include <cstdio>

void JsonWriter::BeforeValue() {
  // A value right after its key takes no comma: the key has already placed it.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_in_level_.empty()) {
    if (!first_in_level_.back()) out_ << ',';
    first_in_level_.back() = false;
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ << '{';
  first_in_level_.push_back(true);
}

void JsonWriter::EndObject() {
  first_in_level_.pop_back();
  out_ << '}';
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ << '[';
  first_in_level_.push_back(true);
}

void JsonWriter::EndArray() {
  first_in_level_.pop_back();
  out_ << ']';
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Quoted(key);
  out_ << ':';
  after_key_ = true;
}

void JsonWriter::Value(double number) {
  BeforeValue();
  if (!std::isfinite(number)) {
    out_ << "null";
    return;
  }
  char text[32];
  // Ten significant digits with sign, point and exponent take at most 17 characters, well within
  // the buffer.
  std::snprintf(text, sizeof text, "%.10g", number);
  out_ << text;
}

void JsonWriter::Value(std::int64_t number) {
  BeforeValue();
  out_ << number;
}

void JsonWriter::Value(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void JsonWriter::Value(const std::vector<double>& numbers) {
  BeginArray();
  for (const double number : numbers) Value(number);
  EndArray();
}

void JsonWriter::Quoted(std::string_view text) {
  out_ << '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out_ << "\\\"";
        break;
      case '\\':
        out_ << "\\\\";
        break;
      case '\n':
        out_ << "\\n";
        break;
      default:
        // Where char is signed, UTF-8 bytes above 0x7f are negative; without the cast they would
        // be taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out_ << escaped;
        } else {
          out_ << c;
        }
    }
  }
  out_ << '"';
}
