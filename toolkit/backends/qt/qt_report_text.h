#pragma once

#include <QString>

namespace tk {

// What the error report box shows of a report's text. A text of a readable size is shown as
// it is. A longer one, such as the quote of a huge paste, would make the box taller than the
// screen and slow to lay out, so it is shown shortened: a line over kLongLine characters
// keeps its first and last kKeptEnds characters around a mark that says how many are left
// out, and of more than kMostLines lines the first and last few are kept around a mark that
// says how many lines are left out. The start and the end of the failure's message, and the
// instructions below it, stay in view; the box offers the whole text under its details.
inline constexpr qsizetype kLongLine = 100;
inline constexpr qsizetype kKeptEnds = 40;
inline constexpr qsizetype kMostLines = 8;

QString ShownReportText(const QString& text);

// What the report's details show of its whole text. The details view lays out all it holds
// at once, a mebibyte in minutes, so a text over 2 × kDetailsEnds characters shows its first
// and last kDetailsEnds around a line that says how many are left out; Ctrl+C on the report
// still copies the whole text.
inline constexpr qsizetype kDetailsEnds = 2048;

QString ShownDetailsText(const QString& text);

}  // namespace tk
