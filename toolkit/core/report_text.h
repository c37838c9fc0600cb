#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

// What the error report box shows of a report's text. A text of a readable size is shown as
// it is. A longer one, such as the quote of a huge paste, would make the box taller than the
// screen and slow to lay out, so it is shown shortened: a line over kLongLine characters
// keeps its first and last kKeptEnds characters around a mark that says how many are left
// out, and of more than kMostLines lines the first and last few are kept around a mark that
// says how many lines are left out. The start and the end of the failure's message, and the
// instructions below it, stay in view; the box offers the whole text under its details.
//
// Texts are UTF-8 and lengths count characters (code points); no cut falls inside one, nor
// between the CR and LF of a line break. A byte that belongs to no well-formed character is
// shown as U+FFFD and counts as one character, so what is shown is always well-formed.
inline constexpr std::size_t kLongLine = 100;
inline constexpr std::size_t kKeptEnds = 40;
inline constexpr std::size_t kMostLines = 8;

std::string ShownReportText(std::string_view text);

// What the report's details show of its whole text. A details view may lay out all it holds
// at once, a mebibyte in minutes, so a text over 2 × kDetailsEnds characters shows its first
// and last kDetailsEnds around a line that says how many are left out; Ctrl+C on the report
// still copies the whole text.
inline constexpr std::size_t kDetailsEnds = 2048;

std::string ShownDetailsText(std::string_view text);

}  // namespace tk
