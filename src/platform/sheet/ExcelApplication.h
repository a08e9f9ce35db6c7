#pragma once

// A stand-in for the spreadsheet application driven by automation ("Excel.Application"): the same
// calls, 1-based as there, building the workbooks in this process and writing them with the
// workbook writer at SaveAs (column widths included). Nothing is shown: Visible is only kept.

#include "Workbook.h"

#include <QDateTime>
#include <QVariant>
#include <memory>
#include <vector>

namespace sheet {

// Template constants of Workbooks.Add and Worksheets.Add.
inline constexpr int xlWBATWorksheet = -4167;

class ExcelWorkbook;

// Cells(row, column) of a worksheet: assigning a value writes the cell by its type (a number, a
// date-time, or text for anything else; an empty value clears nothing and writes nothing).
class ExcelCell
{
public:
    ExcelCell(Worksheet &sheet, int row, int column) : m_sheet(sheet), m_row(row), m_column(column) { }
    ExcelCell &operator=(const QVariant &value);

private:
    Worksheet &m_sheet;
    int m_row;
    int m_column;
};

// Columns(column): its ColumnWidth.
class ExcelColumn
{
public:
    ExcelColumn(Worksheet &sheet, int column) : m_sheet(sheet), m_column(column) { }
    double ColumnWidth() const { return m_sheet.columnWidth(m_column - 1); }
    void setColumnWidth(double width) { m_sheet.setColumnWidth(m_column - 1, width); }

private:
    Worksheet &m_sheet;
    int m_column;
};

class ExcelWorksheet
{
public:
    explicit ExcelWorksheet(Worksheet &sheet) : m_sheet(sheet) { }
    ExcelCell Cells(int row, int column) { return ExcelCell(m_sheet, row - 1, column - 1); }
    ExcelColumn Columns(int column) { return ExcelColumn(m_sheet, column); }
    QString Name() const { return m_sheet.name(); }

private:
    Worksheet &m_sheet;
};

class ExcelWorksheets
{
public:
    explicit ExcelWorksheets(Workbook &book) : m_book(book) { }
    int Count() const { return m_book.count(); }
    // 1-based; throws SheetError for an index that is no sheet.
    ExcelWorksheet Item(int index) { return ExcelWorksheet(m_book.sheet(index - 1)); }
    // A new worksheet of the given type (only xlWBATWorksheet exists here) after the last one.
    ExcelWorksheet Add(int type = xlWBATWorksheet);

private:
    Workbook &m_book;
};

class ExcelWorkbook
{
public:
    ExcelWorkbook();
    explicit ExcelWorkbook(QString sourceFile);

    ExcelWorksheets Worksheets() { return ExcelWorksheets(*m_book); }
    // The file it was opened from; empty for a new one.
    const QString &FullName() const { return m_source; }
    // Writes the workbook as an Excel 2007 file; throws SheetError.
    void SaveAs(const QString &fileName);

private:
    std::unique_ptr<Workbook> m_book;
    QString m_source;
};

class ExcelWorkbooks
{
public:
    int Count() const { return int(m_books.size()); }
    // 1-based; throws SheetError for an index that is no workbook.
    ExcelWorkbook &Item(int index);
    // A new workbook of one worksheet (the template xlWBATWorksheet).
    ExcelWorkbook &Add(int templateType = xlWBATWorksheet);
    // Takes note of the file (its cells are not read here) as an open workbook.
    ExcelWorkbook &Open(const QString &fileName);
    void clear() { m_books.clear(); }

private:
    std::vector<std::unique_ptr<ExcelWorkbook>> m_books;
};

class ExcelApplication
{
public:
    ExcelWorkbooks &Workbooks() { return m_workbooks; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Closes every workbook without saving.
    void Quit();

private:
    ExcelWorkbooks m_workbooks;
    bool m_visible = false;
};

} // namespace sheet
