// How much of a long error report is shown, counted in characters of UTF-8 text.
#include "toolkit/core/report_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "toolkit/core/application.h"

namespace {

// One row serves both suites below. `what` becomes the test's name through CaseName, so rows of
// one suite must still differ after every blank has turned into an underscore. `shown` is the
// complete expected output, marks included.
struct Shortening {
  const char* what;
  std::string text;
  std::string shown;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Only the case's
// name is written, because `text` can run past a mebibyte.
void PrintTo(const Shortening& shortening, std::ostream* out) { *out << shortening.what; }

std::string Repeated(const std::string& part, int count) {
  std::string whole;
  for (int i = 0; i < count; ++i) whole += part;
  return whole;
}

// The numbers 1 to count with a line break between neighbours and none at the end, so Lines(8) is
// exactly eight lines. Zero gives an empty string.
std::string Lines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) lines += '\n';
    lines += std::to_string(i);
  }
  return lines;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name. The cast matters
// because std::isalnum is undefined for a negative char.
std::string CaseName(const testing::TestParamInfo<Shortening>& info) {
  std::string name = info.param.what;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

const std::string kZhe = "ж";             // two bytes
const std::string kSmile = "\U0001F600";  // four bytes
const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD, what an ill-formed byte is shown as

// The mark within a shortened line: it stands between the two kept ends without a line break, so
// shortening a line never changes the number of lines.
std::string LineMark(int left_out) {
  return " …(" + std::to_string(left_out) + " characters left out)… ";
}

class ShownReportText : public testing::TestWithParam<Shortening> {};

TEST_P(ShownReportText, KeepsBothEndsAndCountsWhatIsLeftOut) {
  EXPECT_EQ(tk::ShownReportText(GetParam().text), GetParam().shown);
}

// A line may have 100 characters; a longer one keeps 40 at each end, so 101 characters leave out
// 101 - 80 = 21. A report may have 8 lines; a longer one keeps the first 3 and the last 4, so 9
// lines leave out 2 and the ten of "long lines among many" leave out 3. There both rules apply at
// once. The Cyrillic and four-byte cases would fail if bytes were counted or a character were cut
// in two.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownReportText,
    testing::Values(
        Shortening{"an ordinary report", tk::ErrorReportText("\"a\" is an invalid integer"),
                   tk::ErrorReportText("\"a\" is an invalid integer")},
        Shortening{"longest line kept whole", std::string(100, '7'), std::string(100, '7')},
        Shortening{"one character over",
                   std::string(40, '1') + std::string(21, '2') + std::string(40, '3'),
                   std::string(40, '1') + LineMark(21) + std::string(40, '3')},
        Shortening{"most lines kept whole", Lines(8), Lines(8)},
        Shortening{"one line over", Lines(9), "1\n2\n3\n…(2 lines left out)…\n6\n7\n8\n9"},
        Shortening{"long lines among many",
                   std::string(101, 'a') + "\n" + Lines(8) + "\n" + std::string(101, 'z'),
                   std::string(40, 'a') + LineMark(21) + std::string(40, 'a') +
                       "\n1\n2\n…(3 lines left out)…\n6\n7\n8\n" + std::string(40, 'z') +
                       LineMark(21) + std::string(40, 'z')},
        Shortening{"empty lines kept", "\n\n", "\n\n"},
        Shortening{"longest Cyrillic line kept whole", Repeated(kZhe, 100), Repeated(kZhe, 100)},
        Shortening{"Cyrillic one character over", Repeated(kZhe, 101),
                   Repeated(kZhe, 40) + LineMark(21) + Repeated(kZhe, 40)},
        Shortening{"four byte characters at the cuts", "a" + Repeated(kSmile, 100),
                   "a" + Repeated(kSmile, 39) + LineMark(21) + Repeated(kSmile, 40)},
        Shortening{"ill formed bytes shown as replacements", "a\xFF\x80z\xC0\xAF\xED\xA0\x80",
                   "a" + Repeated(kBad, 2) + "z" + Repeated(kBad, 5)},
        Shortening{"a cut short character is one replacement", "a\xF0\x9F\x98\nb\xE2\x82",
                   "a" + kBad + "\nb" + kBad},
        Shortening{"a line of ill formed bytes", std::string(101, '\xFF'),
                   Repeated(kBad, 40) + LineMark(21) + Repeated(kBad, 40)}),
    CaseName);

// Unlike LineMark, this mark stands on a line of its own, and its two line breaks are not part of
// the count.
std::string DetailsMark(std::size_t left_out) {
  return "\n…(" + std::to_string(left_out) +
         " characters left out here; Ctrl+C copies the whole report)…\n";
}

class ShownDetailsText : public testing::TestWithParam<Shortening> {};

TEST_P(ShownDetailsText, KeepsBothEndsAndCountsWhatIsLeftOut) {
  EXPECT_EQ(tk::ShownDetailsText(GetParam().text), GetParam().shown);
}

// The limit here is 4096 characters over the whole text, with 2048 kept at each end: 5001
// characters leave out 905. A cut never parts "\r\n". At the first cut the pair is left out, so
// 5049 characters keep 2047 + 2048 and lose 954; at the last cut it is kept, so 2048 + 2049 stay
// and 952 go. The numbered lines are plain ASCII, which is why substr and size can stand in for
// character counts there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownDetailsText,
    testing::Values(
        Shortening{"longest kept whole", std::string(4096, '7'), std::string(4096, '7')},
        Shortening{"one character over", std::string(2048, '1') + '2' + std::string(2048, '3'),
                   std::string(2048, '1') + DetailsMark(1) + std::string(2048, '3')},
        Shortening{"a mebibyte of lines", Lines(200000),
                   Lines(200000).substr(0, 2048) + DetailsMark(Lines(200000).size() - 4096) +
                       Lines(200000).substr(Lines(200000).size() - 2048)},
        Shortening{"longest Cyrillic kept whole", Repeated(kZhe, 4096), Repeated(kZhe, 4096)},
        Shortening{"Cyrillic one character over", Repeated(kZhe, 4097),
                   Repeated(kZhe, 2048) + DetailsMark(1) + Repeated(kZhe, 2048)},
        Shortening{"four byte characters at the cuts", "a" + Repeated(kSmile, 5000),
                   "a" + Repeated(kSmile, 2047) + DetailsMark(905) + Repeated(kSmile, 2048)},
        Shortening{"a line break at the first cut stays whole",
                   std::string(2047, 'a') + "\r\n" + std::string(3000, 'b'),
                   std::string(2047, 'a') + DetailsMark(954) + std::string(2048, 'b')},
        Shortening{"a line break at the last cut stays whole",
                   std::string(3000, 'a') + "\r\n" + std::string(2047, 'b'),
                   std::string(2048, 'a') + DetailsMark(952) + "\r\n" + std::string(2047, 'b')},
        Shortening{"ill formed bytes shown as replacements", "ok\xFF", "ok" + kBad},
        Shortening{"ill formed bytes at the cuts", std::string(4097, '\xFF'),
                   Repeated(kBad, 2048) + DetailsMark(1) + Repeated(kBad, 2048)}),
    CaseName);

}  // namespace
