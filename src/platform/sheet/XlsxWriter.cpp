#include "XlsxWriter.h"

#include "CellValues.h"
#include "SheetError.h"

#include "platform/app/LateLibrary.h"
#include "platform/files/OutputTarget.h"
#include "platform/format/FormatSettings.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <xlsxwriter.h>

namespace sheet {

namespace {

// libxlsxwriter is opened at the first workbook, not when the plug-in loads.
#define R206_XLSXWRITER_FUNCTIONS(X) \
    X(format_set_num_format) \
    X(lxw_strerror) \
    X(workbook_add_format) \
    X(workbook_add_worksheet) \
    X(workbook_close) \
    X(workbook_new_opt) \
    X(workbook_validate_sheet_name) \
    X(worksheet_set_column) \
    X(worksheet_write_number) \
    X(worksheet_write_string)
R206_LATE_FUNCTIONS(XlsxWriterApi, xlsx, QStringLiteral(R206_XLSXWRITER_LIBRARY), R206_XLSXWRITER_FUNCTIONS)

constexpr qint64 exactIntegerLimit = qint64(1) << 53; // beyond it a number cell rounds
}

XlsxWriter::XlsxWriter(const QString &fileName) : m_target(fileName)
{
    try {
        xlsx();
    } catch (const std::runtime_error &missing) {
        throw SheetError(QString::fromStdString(missing.what()));
    }
    const QByteArray path = QFile::encodeName(m_target.temporaryPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE; // large exports pass the 4 GB zip limit
    m_book = xlsx().workbook_new_opt(path.constData(), &options);
    if (!m_book)
        throw SheetError(QStringLiteral("Cannot start the workbook '%1'").arg(fileName));
    m_date = xlsx().workbook_add_format(m_book);
    xlsx().format_set_num_format(m_date, "dd/mm/yyyy");
    m_dateTime = xlsx().workbook_add_format(m_book);
    xlsx().format_set_num_format(m_dateTime, "dd/mm/yyyy hh:mm:ss");
}

XlsxWriter::~XlsxWriter()
{
    if (m_book) {
        // Closing is the only way to free it; what it writes goes to the temporary file, removed next.
        xlsx().workbook_close(m_book);
    }
}

void XlsxWriter::check(int error, int row, int column) const
{
    if (error == LXW_NO_ERROR)
        return;
    const QString where = row < 0 ? QString() : QStringLiteral(" (row %1, column %2)").arg(row).arg(column);
    throw SheetError(QStringLiteral("Cannot write '%1'%2: %3")
            .arg(m_target.target(), where, QString::fromUtf8(xlsx().lxw_strerror(lxw_error(error)))));
}

void XlsxWriter::addSheet(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    check(xlsx().workbook_validate_sheet_name(m_book, utf8.constData()));
    m_sheet = xlsx().workbook_add_worksheet(m_book, utf8.constData());
    if (!m_sheet)
        throw SheetError(QStringLiteral("Cannot add the sheet '%1'").arg(name));
}

void XlsxWriter::setColumnWidth(int column, double width)
{
    if (!m_sheet)
        addSheet(QStringLiteral("Planilha1"));
    if (!std::isfinite(width) || width < 0)
        width = 0;
    check(xlsx().worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), std::min(width, 255.0), nullptr), 0,
        column);
}

void XlsxWriter::writeText(int row, int column, std::string_view utf8)
{
    if (!m_sheet)
        addSheet(QStringLiteral("Planilha1"));
    if (utf8.empty())
        return; // an empty text is an empty cell
    prepareCellText(m_text, utf8);
    check(xlsx().worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), m_text.c_str(), nullptr), row, column);
}

void XlsxWriter::writeTextOf(int row, int column, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    writeText(row, column, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void XlsxWriter::writeNumber(int row, int column, double value)
{
    if (!m_sheet)
        addSheet(QStringLiteral("Planilha1"));
    if (!fitsNumberCell(value)) {
        writeTextOf(row, column, format::floatToStr(value));
        return;
    }
    check(xlsx().worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr), row, column);
}

void XlsxWriter::writeInteger(int row, int column, qint64 value)
{
    if (value > exactIntegerLimit || value < -exactIntegerLimit) {
        writeTextOf(row, column, QString::number(value));
        return;
    }
    writeNumber(row, column, double(value));
}

void XlsxWriter::writeDateTime(int row, int column, double days)
{
    if (!m_sheet)
        addSheet(QStringLiteral("Planilha1"));
    const std::optional<double> serial = excelSerial(days);
    if (!serial) {
        const QDateTime value = format::fromDays(days);
        writeTextOf(row, column, value.isValid() ? format::formatDateTime(QString(), value) : format::floatToStr(days));
        return;
    }
    lxw_format *shown = *serial == std::floor(*serial) ? m_date : m_dateTime;
    check(xlsx().worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), *serial, shown), row, column);
}

void XlsxWriter::commit()
{
    if (!m_sheet)
        addSheet(QStringLiteral("Planilha1")); // a workbook holds at least one sheet
    lxw_workbook *book = m_book;
    m_book = nullptr;
    // The library's own codes say only which step failed (the zip file); the system says why.
    errno = 0;
    const lxw_error error = xlsx().workbook_close(book);
    const int reason = errno;
    if (error != LXW_NO_ERROR) {
        QString why = QString::fromUtf8(xlsx().lxw_strerror(error));
        if (reason != 0)
            why = files::systemErrorText(reason) + QStringLiteral(" (") + why + QLatin1Char(')');
        throw SheetError(QStringLiteral("Cannot write '%1': %2").arg(m_target.target(), why));
    }
    m_target.commit();
}

} // namespace sheet
