#include "TextWrap.h"

namespace report {

namespace {

// Breaks a word wider than the line by characters, at least one per line.
void breakWord(const QString &word, double width, const Font &font, const MeasureText &measure, QStringList &out)
{
    QString part;
    for (const QChar c : word) {
        if (!part.isEmpty() && measure(part + c, font) > width) {
            out << part;
            part.clear();
        }
        part += c;
    }
    if (!part.isEmpty())
        out << part;
}

void wrapParagraph(
    const QString &paragraph, double width, const Font &font, const MeasureText &measure, QStringList &out)
{
    if (measure(paragraph, font) <= width) {
        out << paragraph;
        return;
    }
    QString current;
    bool firstLine = true; // leading spaces of a paragraph are the user's indent; keep them
    qsizetype pos = 0;
    const qsizetype n = paragraph.size();
    while (pos < n) {
        const qsizetype start = pos;
        while (pos < n && paragraph.at(pos) == QLatin1Char(' '))
            ++pos;
        const qsizetype wordStart = pos;
        while (pos < n && paragraph.at(pos) != QLatin1Char(' '))
            ++pos;
        if (pos == wordStart)
            break; // trailing spaces
        const QString spaces = paragraph.mid(start, wordStart - start);
        const QString word = paragraph.mid(wordStart, pos - wordStart);
        const QString candidate = current.isEmpty() ? (firstLine ? spaces + word : word) : current + spaces + word;
        if (measure(candidate, font) <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty()) {
            out << current;
            firstLine = false;
            current.clear();
        }
        if (measure(word, font) <= width) {
            current = word;
        } else {
            QStringList pieces;
            breakWord(word, width, font, measure, pieces);
            current = pieces.takeLast();
            out << pieces;
            firstLine = firstLine && pieces.isEmpty();
        }
    }
    out << current;
}

} // namespace

QStringList wrapText(const QString &text, double width, const Font &font, bool wrap, const MeasureText &measure)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        // One paragraph, the usual case: no copies.
        QStringList lines;
        if (wrap)
            wrapParagraph(text, width, font, measure, lines);
        else
            lines << text;
        return lines;
    }
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    if (!wrap)
        return paragraphs;
    QStringList lines;
    for (const QString &paragraph : paragraphs)
        wrapParagraph(paragraph, width, font, measure, lines);
    return lines;
}

} // namespace report
