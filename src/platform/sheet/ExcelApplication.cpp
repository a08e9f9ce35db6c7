#include "ExcelApplication.h"

#include "SheetError.h"

#include "platform/format/FormatSettings.h"

namespace sheet {

ExcelCell &ExcelCell::operator=(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return *this;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        m_sheet.setFloat(m_column, m_row, value.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        m_sheet.setInteger64(m_column, m_row, value.toLongLong());
        break;
    case QMetaType::QDateTime:
        m_sheet.setDateTime(m_column, m_row, format::toDays(value.toDateTime()));
        break;
    case QMetaType::QDate:
        m_sheet.setDateTime(m_column, m_row, format::toDays(value.toDate().startOfDay()));
        break;
    default:
        m_sheet.setText(m_column, m_row, value.toString());
        break;
    }
    return *this;
}

ExcelWorksheet ExcelWorksheets::Add(int type)
{
    if (type != xlWBATWorksheet)
        throw SheetError(QStringLiteral("Worksheet type %1 is not available").arg(type));
    return ExcelWorksheet(m_book.add());
}

ExcelWorkbook::ExcelWorkbook() : m_book(std::make_unique<Workbook>()) { }

ExcelWorkbook::ExcelWorkbook(QString sourceFile) : m_book(std::make_unique<Workbook>()), m_source(std::move(sourceFile))
{ }

void ExcelWorkbook::SaveAs(const QString &fileName)
{
    m_book->setFileName(fileName);
    m_book->save();
}

ExcelWorkbook &ExcelWorkbooks::Item(int index)
{
    if (index < 1 || index > Count())
        throw SheetError(QStringLiteral("Workbook index %1 out of range").arg(index));
    return *m_books[std::size_t(index - 1)];
}

ExcelWorkbook &ExcelWorkbooks::Add(int templateType)
{
    if (templateType != xlWBATWorksheet)
        throw SheetError(QStringLiteral("Workbook template %1 is not available").arg(templateType));
    m_books.push_back(std::make_unique<ExcelWorkbook>());
    return *m_books.back();
}

ExcelWorkbook &ExcelWorkbooks::Open(const QString &fileName)
{
    m_books.push_back(std::make_unique<ExcelWorkbook>(fileName));
    return *m_books.back();
}

void ExcelApplication::Quit()
{
    m_workbooks.clear();
    m_visible = false;
}

} // namespace sheet
