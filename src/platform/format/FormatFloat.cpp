#include "DecimalDigits.h"
#include "FormatSettings.h"

#include <cmath>
#include <vector>

namespace format {

using detail::Decimal;
using detail::isZero;
using detail::roundDigits;
using detail::toDecimal;

namespace {

// Beyond this many integer digits a display format gives way to floatToStr and its exponent form.
constexpr int maxFixedIntegerDigits = 18;

struct Token
{
    enum Kind { IntDigit, DecDigit, Point, Literal, Exponent } kind;
    QString text;            // Literal: the text; Exponent: the 'E' or 'e' as written
    bool alwaysSign = false; // Exponent: "E+" shows '+' too
    int minDigits = 0;       // Exponent: digits at least
};

// One section of a display format, read once.
struct Layout
{
    std::vector<Token> tokens;
    int intPlaceholders = 0;
    int decPlaceholders = 0;
    int minIntDigits = 0; // from the first '0' before the point on
    int minDecDigits = 0; // up to the last '0' after the point
    bool thousands = false;
    bool scientific = false;
};

Layout readSection(const QString &section)
{
    Layout layout;
    bool afterPoint = false;
    int firstIntZero = -1;
    const auto n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const auto close = section.indexOf(c, i + 1);
            const auto end = close < 0 ? n : close;
            layout.tokens.push_back({Token::Literal, section.mid(i + 1, end - i - 1)});
            i = end;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !layout.scientific) {
            if (afterPoint) {
                if (c == QLatin1Char('0'))
                    layout.minDecDigits = layout.decPlaceholders + 1;
                ++layout.decPlaceholders;
                layout.tokens.push_back({Token::DecDigit, {}});
            } else {
                if (c == QLatin1Char('0') && firstIntZero < 0)
                    firstIntZero = layout.intPlaceholders;
                ++layout.intPlaceholders;
                layout.tokens.push_back({Token::IntDigit, {}});
            }
        } else if (c == QLatin1Char('.') && !layout.scientific) {
            if (!afterPoint)
                layout.tokens.push_back({Token::Point, {}});
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !layout.scientific) {
            layout.thousands = layout.thousands || !afterPoint;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !layout.scientific && i + 1 < n
            && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            Token exponent{Token::Exponent, QString(c), section[i + 1] == QLatin1Char('+')};
            i += 2;
            while (i < n && (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#'))) {
                if (section[i] == QLatin1Char('0'))
                    ++exponent.minDigits;
                ++i;
            }
            --i;
            layout.tokens.push_back(exponent);
            layout.scientific = true;
        } else {
            layout.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    if (firstIntZero >= 0)
        layout.minIntDigits = layout.intPlaceholders - firstIntZero;
    return layout;
}

std::vector<QString> splitSections(const QString &format)
{
    std::vector<QString> sections(1);
    QChar quote;
    for (const QChar c : format) {
        if (quote.isNull() && c == QLatin1Char(';')) {
            sections.emplace_back();
            continue;
        }
        if (c == quote)
            quote = QChar();
        else if (quote.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"')))
            quote = c;
        sections.back() += c;
    }
    return sections;
}

// The digits a layout shows for |value|.
struct Rendered
{
    std::string intDigits; // without leading zeros; empty for zero
    std::string decDigits; // exactly decPlaceholders digits
    int exponent = 0;
    bool zero = true;
};

Rendered renderFixed(double value, const Layout &layout)
{
    Rendered r;
    if (value != 0) {
        const Decimal decimal = toDecimal(value);
        std::string digits = decimal.digits;
        const int pointPos
            = decimal.pointPos + (roundDigits(digits, decimal.pointPos + layout.decPlaceholders) ? 1 : 0);
        const auto intCount = static_cast<std::size_t>(std::max(0, pointPos));
        r.intDigits = digits.substr(0, std::min(intCount, digits.size()));
        r.decDigits = digits.substr(r.intDigits.size());
        r.decDigits.insert(0, static_cast<std::size_t>(layout.decPlaceholders) - r.decDigits.size(), '0');
        r.zero = isZero(digits);
    } else {
        r.decDigits.assign(static_cast<std::size_t>(layout.decPlaceholders), '0');
    }
    r.intDigits.erase(0, r.intDigits.find_first_not_of('0'));
    return r;
}

Rendered renderScientific(double value, const Layout &layout)
{
    Rendered r;
    const int shown = std::max(1, layout.intPlaceholders + layout.decPlaceholders);
    std::string digits(static_cast<std::size_t>(shown), '0');
    if (value != 0) {
        const Decimal decimal = toDecimal(value);
        digits = decimal.digits;
        const int pointPos = decimal.pointPos + (roundDigits(digits, shown) ? 1 : 0);
        digits.resize(static_cast<std::size_t>(shown));
        r.exponent = pointPos - layout.intPlaceholders;
        r.zero = false;
    }
    const auto intCount = static_cast<std::size_t>(layout.intPlaceholders);
    r.intDigits = digits.substr(0, intCount);
    r.decDigits = digits.substr(intCount);
    r.decDigits.resize(static_cast<std::size_t>(layout.decPlaceholders), '0');
    r.intDigits.erase(0, r.intDigits.find_first_not_of('0'));
    return r;
}

QString compose(const Layout &layout, const Rendered &r, bool minus, const FormatSettings &s)
{
    std::string intDigits = r.intDigits;
    if (intDigits.size() < static_cast<std::size_t>(layout.minIntDigits))
        intDigits.insert(0, static_cast<std::size_t>(layout.minIntDigits) - intDigits.size(), '0');
    const auto intLength = static_cast<qsizetype>(intDigits.size());
    std::string decDigits = r.decDigits;
    const auto lastShown = decDigits.find_last_not_of('0');
    const auto shownDec = std::max<std::size_t>(
        lastShown == std::string::npos ? 0 : lastShown + 1, static_cast<std::size_t>(layout.minDecDigits));
    decDigits.resize(shownDec);

    QString out = minus ? QStringLiteral("-") : QString();
    qsizetype nextInt = 0; // next integer digit to write
    int intPlaceholder = 0;
    int decPlaceholder = 0;
    const bool groups = layout.thousands && !layout.scientific;
    auto writeIntDigitsUpTo = [&](qsizetype last) {
        for (; nextInt <= last; ++nextInt) {
            out += QLatin1Char(intDigits[static_cast<std::size_t>(nextInt)]);
            const auto remaining = intLength - 1 - nextInt;
            if (groups && remaining > 0 && remaining % 3 == 0)
                out += s.thousandSeparator;
        }
    };
    for (const Token &token : layout.tokens) {
        switch (token.kind) {
        case Token::IntDigit:
            // The first placeholder takes every digit the format has no room for.
            writeIntDigitsUpTo(intLength - layout.intPlaceholders + intPlaceholder++);
            break;
        case Token::Point:
            writeIntDigitsUpTo(intLength - 1);
            if (!decDigits.empty())
                out += s.decimalSeparator;
            break;
        case Token::DecDigit:
            if (static_cast<std::size_t>(decPlaceholder) < decDigits.size())
                out += QLatin1Char(decDigits[static_cast<std::size_t>(decPlaceholder)]);
            ++decPlaceholder;
            break;
        case Token::Literal:
            out += token.text;
            break;
        case Token::Exponent: {
            out += token.text;
            if (r.exponent < 0)
                out += QLatin1Char('-');
            else if (token.alwaysSign)
                out += QLatin1Char('+');
            const QString digits = QString::number(std::abs(r.exponent));
            out += QString(std::max<qsizetype>(0, token.minDigits - digits.size()), QLatin1Char('0')) + digits;
            break;
        }
        }
    }
    return out;
}

} // namespace

QString formatFloat(const QString &format, double value, const FormatSettings &s)
{
    if (format.isEmpty() || !std::isfinite(value))
        return floatToStr(value, s);
    const std::vector<QString> sections = splitSections(format);
    auto hasSection = [&](std::size_t index) { return index < sections.size() && !sections[index].isEmpty(); };
    auto sectionFor = [&](std::size_t index) { return hasSection(index) ? sections[index] : sections[0]; };
    const bool negative = value < 0;
    std::size_t index = value == 0 ? 2 : negative ? 1 : 0;
    Layout layout = readSection(sectionFor(index));
    if (!layout.scientific && toDecimal(value).pointPos > maxFixedIntegerDigits)
        return floatToStr(value, s);
    Rendered rendered = layout.scientific ? renderScientific(value, layout) : renderFixed(value, layout);
    if (rendered.zero && index != 2) {
        // A value that rounds to zero shows as zero, without a sign.
        index = 2;
        layout = readSection(sectionFor(index));
        rendered = layout.scientific ? renderScientific(0, layout) : renderFixed(0, layout);
    }
    // A negative section carries its own decoration; the first one gets a sign.
    const bool minus = negative && index == 1 && !hasSection(1);
    return compose(layout, rendered, minus, s);
}

} // namespace format
