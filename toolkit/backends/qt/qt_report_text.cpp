#include "qt_report_text.h"

#include <QStringList>
#include <algorithm>

namespace tk {
namespace {

constexpr qsizetype kFirstLines = 3;
constexpr qsizetype kLastLines = kMostLines - kFirstLines - 1;  // one line for the mark

// Moves a cut off the middle of a surrogate pair, so no character is split in two.
qsizetype WholeCharacters(const QString& line, qsizetype cut) {
  return cut > 0 && cut < line.size() && line[cut].isLowSurrogate() ? cut - 1 : cut;
}

// Characters, not UTF-16 units: the second half of a surrogate pair does not count.
qsizetype CharactersIn(QStringView text) {
  return text.size() -
         std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

QString ShortenedLine(const QString& line) {
  if (line.size() <= kLongLine) return line;
  const qsizetype head = WholeCharacters(line, kKeptEnds);
  const qsizetype tail = WholeCharacters(line, line.size() - kKeptEnds);
  const qsizetype left_out = CharactersIn(QStringView(line).mid(head, tail - head));
  // Blanks around the mark let the box wrap there even when the text has none.
  return line.left(head) + QStringLiteral(" …(%1 characters left out)… ").arg(left_out) +
         line.mid(tail);
}

}  // namespace

QString ShownReportText(const QString& text) {
  QStringList lines = text.split(u'\n');
  if (lines.size() > kMostLines) {
    const qsizetype left_out = lines.size() - kFirstLines - kLastLines;
    lines = lines.mid(0, kFirstLines) +
            QStringList{QStringLiteral("…(%1 lines left out)…").arg(left_out)} +
            lines.mid(lines.size() - kLastLines);
  }
  for (QString& line : lines) line = ShortenedLine(line);
  return lines.join(u'\n');
}

QString ShownDetailsText(const QString& text) {
  if (text.size() <= 2 * kDetailsEnds) return text;
  const qsizetype head = WholeCharacters(text, kDetailsEnds);
  const qsizetype tail = WholeCharacters(text, text.size() - kDetailsEnds);
  const qsizetype left_out = CharactersIn(QStringView(text).mid(head, tail - head));
  return text.left(head) +
         QStringLiteral("\n…(%1 characters left out here; Ctrl+C copies the whole report)…\n")
             .arg(left_out) +
         text.mid(tail);
}

}  // namespace tk
