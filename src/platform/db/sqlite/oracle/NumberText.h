#pragma once

#include <QByteArray>
#include <QString>

namespace db::sqlite::oracle {

// A number as Oracle writes it without a format: no trailing zeros, no leading zero before the
// decimal point (0.5 gives ".5"). Here and in NumberFormat the point is a point whatever the
// process's locale.
QByteArray oracleNumberText(double value);
QByteArray oracleNumberText(long long value);

// An Oracle number format model made of 9, 0, the separators , . G D and FM, compiled once.
class NumberFormat
{
public:
    // Throws DatabaseError ORA-01481 for a model it does not know.
    explicit NumberFormat(const QString &model);
    // A blank stands for the sign of a positive number; "#"s when the number does not fit.
    QByteArray format(double value) const;

private:
    QByteArray m_integer;  // the model's 9, 0 and group separators before the decimal point
    QByteArray m_fraction; // its 9 and 0 after it
    bool m_hasPoint = false;
    bool m_fill = false;
    int m_width = 0; // characters in the model, without FM
};

} // namespace db::sqlite::oracle
