// Feeds arbitrary text to the score reader and holds every answer against the reference
// reading: a wrong value, a wrong accept or reject, or a message that does not quote the
// whole text is a finding, as is any crash or sanitizer report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/reference_score_reader.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/int_text.h"

namespace {

[[noreturn]] void Disagree(std::string_view text, const std::string& what) {
  std::fprintf(stderr, "score reader disagrees on \"%.*s\" (%zu bytes): %s\n",
               static_cast<int>(text.size()), text.data(), text.size(), what.c_str());
  std::abort();
}

std::string Describe(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : "rejected";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = reference::ReadScore(text);
  std::optional<std::int32_t> read;
  try {
    read = tk::StrToInt(text);
  } catch (const tk::EConvertError& failure) {
    const std::string message = "\"" + std::string(text) + "\" is an invalid integer";
    if (failure.Message() != message) Disagree(text, "message " + failure.Message());
  }
  if (read != expected)
    Disagree(text, "read " + Describe(read) + ", expected " + Describe(expected));

  // Whatever is read must survive being written back and read again.
  if (read && tk::StrToInt(tk::IntToStr(*read)) != *read) Disagree(text, "no round trip");
  return 0;
}
