#pragma once

#include "AtomicTarget.h"

#include <QString>
#include <string>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sheet {

// Writes one Excel 2007 workbook (.xlsx) through libxlsxwriter in its constant-memory mode: sheets
// one after another, each sheet's rows in ascending order (cells of one row in any order, the last
// write of a cell winning). Nothing reaches the target until commit(); a writer destroyed before
// leaves the target as it was. Cells follow CellValues.h: texts cut and escaped, numbers that cannot
// be numbers and dates that cannot be dates written as their text. Date-times show as
// "dd/mm/yyyy", with " hh:mm:ss" where the value has a time. Throws SheetError.
class XlsxWriter
{
public:
    explicit XlsxWriter(const QString &fileName);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // Starts the next sheet; names must be unique (case aside), at most 31 characters, without []:*?/\.
    void addSheet(const QString &name);
    // Width in the spreadsheet's character units; call before the sheet's rows.
    void setColumnWidth(int column, double width);

    void writeText(int row, int column, std::string_view utf8);
    void writeNumber(int row, int column, double value);
    void writeInteger(int row, int column, qint64 value);
    // Days since 30/12/1899, the fraction being the time.
    void writeDateTime(int row, int column, double days);

    void commit();

private:
    void check(int error, int row = -1, int column = -1) const;
    void writeTextOf(int row, int column, const QString &text);

    AtomicTarget m_target;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    std::string m_text;
};

} // namespace sheet
