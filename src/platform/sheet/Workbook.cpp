#include "Workbook.h"

#include "CellValues.h"
#include "SheetError.h"
#include "XlsxWriter.h"

#include <algorithm>

namespace sheet {

Worksheet::Worksheet(QString name) : m_name(std::move(name)) { }

void Worksheet::setName(const QString &name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool refused = name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\''))
        || name.endsWith(QLatin1Char('\''))
        || std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
    if (refused)
        throw SheetError(QStringLiteral("'%1' cannot name a worksheet").arg(name));
    m_name = name;
}

void Worksheet::checkCell(int column, int row)
{
    if (column < 0 || column >= maxColumns || row < 0 || row >= maxRows)
        throw SheetError(QStringLiteral("Cell (column %1, row %2) is outside the worksheet").arg(column).arg(row));
}

void Worksheet::setText(int column, int row, const QString &text)
{
    checkCell(column, row);
    const QByteArray utf8 = text.toUtf8();
    m_cells.text(row, column, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void Worksheet::setFloat(int column, int row, double value)
{
    checkCell(column, row);
    m_cells.number(row, column, value);
}

void Worksheet::setInteger(int column, int row, qint32 value)
{
    checkCell(column, row);
    m_cells.integer(row, column, value);
}

void Worksheet::setInteger64(int column, int row, qint64 value)
{
    checkCell(column, row);
    m_cells.integer(row, column, value);
}

void Worksheet::setDateTime(int column, int row, double days)
{
    checkCell(column, row);
    m_cells.dateTime(row, column, days);
}

double Worksheet::columnWidth(int column) const
{
    const auto it = m_widths.find(column);
    return it == m_widths.end() ? Workbook::defaultColumnWidth : it->second;
}

void Worksheet::setColumnWidth(int column, double width)
{
    checkCell(column, 0);
    m_widths[column] = width;
}

void Worksheet::clear()
{
    m_cells.clear();
    m_widths.clear();
}

void Worksheet::writeTo(XlsxWriter &writer)
{
    writer.addSheet(m_name);
    for (const auto &[column, width] : m_widths)
        writer.setColumnWidth(column, width);
    m_cells.replay(writer);
}

Workbook::Workbook(QObject *parent) : QObject(parent)
{
    add();
}

Workbook::~Workbook() = default;

Worksheet &Workbook::sheet(int index)
{
    if (index < 0 || index >= count())
        throw SheetError(QStringLiteral("Worksheet index %1 out of range").arg(index));
    return *m_sheets[std::size_t(index)];
}

Worksheet &Workbook::add()
{
    const auto taken = [this](const QString &name) {
        return std::any_of(m_sheets.begin(), m_sheets.end(),
            [&](const auto &sheet) { return sheet->name().compare(name, Qt::CaseInsensitive) == 0; });
    };
    int number = count() + 1;
    while (taken(QStringLiteral("Planilha%1").arg(number)))
        ++number;
    m_sheets.push_back(std::make_unique<Worksheet>(QStringLiteral("Planilha%1").arg(number)));
    return *m_sheets.back();
}

void Workbook::save(const std::function<void()> &beforeWriting)
{
    XlsxWriter writer(m_fileName);
    for (const auto &sheet : m_sheets) {
        if (beforeWriting)
            beforeWriting();
        sheet->writeTo(writer);
    }
    if (beforeWriting)
        beforeWriting();
    writer.commit();
}

} // namespace sheet
