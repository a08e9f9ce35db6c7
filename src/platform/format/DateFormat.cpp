#include "FormatSettings.h"

#include <array>

namespace format {

namespace {

// The system's Brazilian Portuguese names, whatever the user's locale.
constexpr std::array<const char16_t *, 7> shortDayNames{u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"};
constexpr std::array<const char16_t *, 7> longDayNames{
    u"segunda-feira", u"terça-feira", u"quarta-feira", u"quinta-feira", u"sexta-feira", u"sábado", u"domingo"};
constexpr std::array<const char16_t *, 12> shortMonthNames{
    u"jan", u"fev", u"mar", u"abr", u"mai", u"jun", u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
constexpr std::array<const char16_t *, 12> longMonthNames{u"janeiro", u"fevereiro", u"março", u"abril", u"maio",
    u"junho", u"julho", u"agosto", u"setembro", u"outubro", u"novembro", u"dezembro"};

// Qt numbers days of the week from Monday = 1 and months from 1.
template <std::size_t N> QString nameAt(const std::array<const char16_t *, N> &names, int oneBased)
{
    return QString::fromUtf16(names[static_cast<std::size_t>(oneBased - 1)]);
}

QString padded(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

class DateTimeWriter
{
public:
    DateTimeWriter(const QDateTime &value, const FormatSettings &s)
        : m_date(value.date()), m_time(value.time()), m_settings(s)
    { }

    QString write(const QString &format, bool nested = false)
    {
        QString out;
        bool afterHour = false; // "m" right after an hour means minutes
        const auto n = format.size();
        for (qsizetype i = 0; i < n;) {
            const QChar c = format[i];
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const auto close = format.indexOf(c, i + 1);
                const auto end = close < 0 ? n : close;
                out += format.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            const QChar letter = c.toLower();
            qsizetype run = 1;
            while (i + run < n && format[i + run].toLower() == letter && letter.isLetter())
                ++run;
            const auto count = static_cast<int>(run);
            switch (letter.unicode()) {
            case 'd':
                out += day(count, nested);
                break;
            case 'm':
                out += afterHour ? padded(m_time.minute(), count >= 2 ? 2 : 1) : month(count);
                break;
            case 'y':
                out += count <= 2 ? padded(m_date.year() % 100, 2) : padded(m_date.year(), 4);
                break;
            case 'h':
                out += padded(m_time.hour(), count >= 2 ? 2 : 1);
                break;
            case 'n':
                out += padded(m_time.minute(), count >= 2 ? 2 : 1);
                break;
            case 's':
                out += padded(m_time.second(), count >= 2 ? 2 : 1);
                break;
            case 'z':
                out += padded(m_time.msec(), count >= 3 ? 3 : 1);
                break;
            case 'c':
                out += nested ? QString() : dateWithTime();
                break;
            default:
                out += format.mid(i, run);
                break;
            }
            if (letter.isLetter())
                afterHour = letter == QLatin1Char('h');
            i += run;
        }
        return out;
    }

    // The short date, and the time when it is not midnight.
    QString dateWithTime()
    {
        QString out = write(m_settings.shortDateFormat, true);
        if (m_time.msecsSinceStartOfDay() != 0)
            out += write(QStringLiteral(" hh:nn:ss"), true);
        return out;
    }

private:
    QString day(int count, bool nested)
    {
        switch (count) {
        case 1:
            return QString::number(m_date.day());
        case 2:
            return padded(m_date.day(), 2);
        case 3:
            return nameAt(shortDayNames, m_date.dayOfWeek());
        case 4:
            return nameAt(longDayNames, m_date.dayOfWeek());
        default:
            return nested ? QString() : write(m_settings.shortDateFormat, true);
        }
    }

    QString month(int count) const
    {
        switch (count) {
        case 1:
            return QString::number(m_date.month());
        case 2:
            return padded(m_date.month(), 2);
        case 3:
            return nameAt(shortMonthNames, m_date.month());
        default:
            return nameAt(longMonthNames, m_date.month());
        }
    }

    QDate m_date;
    QTime m_time;
    const FormatSettings &m_settings;
};

} // namespace

QString formatDateTime(const QString &format, const QDateTime &value, const FormatSettings &s)
{
    if (!value.isValid())
        return {};
    DateTimeWriter writer(value, s);
    return format.isEmpty() ? writer.dateWithTime() : writer.write(format);
}

} // namespace format
