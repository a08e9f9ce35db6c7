#pragma once

#include <QByteArray>
#include <QString>

namespace db::oracle {

// A number as Oracle writes it without a format: no trailing zeros, no leading zero before the
// decimal point (0.5 gives ".5"). Here and in NumberFormat the point is a point whatever the
// process's locale.
QByteArray oracleNumberText(double value);
QByteArray oracleNumberText(long long value);

// ROUND(value, places) (half away from zero) or TRUNC(value, places) on the value's shortest
// decimal form, so 1.005 rounds to 1.01 as Oracle's decimal numbers do; negative places work left
// of the point.
double roundDecimal(double value, long long places, bool truncate);
// The same on a whole number, exactly; false when the result does not fit 64 bits.
bool roundInteger(long long value, long long places, bool truncate, long long &out);

// An Oracle number format model made of 9, 0, the separators , . G D and FM, compiled once.
// NLS_NUMERIC_CHARACTERS: what D and G of a number model stand for (UTF-8).
struct NumericCharacters
{
    QByteArray decimal = ".";
    QByteArray group = ",";
    // From the parameter's text: two different characters, neither a digit, + - < or >; the
    // default for anything else.
    static NumericCharacters of(const QString &parameter);
};

class NumberFormat
{
public:
    // Throws DatabaseError ORA-01481 for a model it does not know.
    explicit NumberFormat(const QString &model);
    // A blank stands for the sign of a positive number; "#"s when the number does not fit.
    QByteArray format(double value, const NumericCharacters &characters = {}) const;
    // A whole number, every digit exact.
    QByteArray format(long long value, const NumericCharacters &characters = {}) const;

    // TO_NUMBER's reading of `text` with the model: its digits, sign and point written plainly
    // into `plain` ("-1234.5"); false for text the model does not describe (ORA-01722).
    bool parse(QByteArrayView text, const NumericCharacters &characters, QByteArray &plain) const;

private:
    QByteArray formatDigits(const QByteArray &digits, bool negative, const NumericCharacters &characters) const;

    QByteArray m_integer;  // the model's 9, 0 and group separators (, or G) before the decimal point
    QByteArray m_fraction; // its 9 and 0 after it
    bool m_hasPoint = false;
    char m_point = '.'; // . or D
    bool m_fill = false;
    int m_width = 0; // characters in the model, without FM
};

} // namespace db::oracle
