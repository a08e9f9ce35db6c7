#pragma once

#include "CellSpool.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace sheet {

// One worksheet of a Workbook: a name, cells by 0-based column and row, column widths.
class Worksheet
{
public:
    explicit Worksheet(QString name);

    const QString &name() const { return m_name; }
    // Throws SheetError for a name the spreadsheet refuses (empty, over 31 characters, []:*?/\, or
    // a leading or trailing apostrophe).
    void setName(const QString &name);

    // Cells; a cell outside the sheet (negative, past column XFD or row 1048576) throws SheetError.
    void setText(int column, int row, const QString &text);
    void setFloat(int column, int row, double value);
    void setInteger(int column, int row, qint32 value);
    void setInteger64(int column, int row, qint64 value);
    // Days since 30/12/1899, the fraction being the time; 0 is the zero date-time.
    void setDateTime(int column, int row, double days);
    qint64 cellCount() const { return m_cells.cellCount(); }

    // In the spreadsheet's character units; 8.43 unless set.
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);

    // Drops every cell and width; the name stays.
    void clear();

    void writeTo(XlsxWriter &writer);

private:
    static void checkCell(int column, int row);

    QString m_name;
    CellSpool m_cells;
    std::map<int, double> m_widths;
};

// The spreadsheet component of the report windows: a workbook of worksheets kept between saves,
// written as an Excel 2007 workbook. A new one holds one empty worksheet. Its cells wait in
// temporary files, not in memory, until save().
class Workbook : public QObject
{
    Q_OBJECT
public:
    static constexpr double defaultColumnWidth = 8.43;

    explicit Workbook(QObject *parent = nullptr);
    ~Workbook() override;

    int count() const { return int(m_sheets.size()); }
    // Throws SheetError for an index that is no sheet.
    Worksheet &sheet(int index);
    // A new empty worksheet at the end, named "PlanilhaN" (N its 1-based place, or the next free number).
    Worksheet &add();

    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Writes every sheet to fileName(), replacing the file only once the new one is complete. The
    // cells stay, so a later save writes them again. Throws SheetError. `beforeWriting` runs before
    // each sheet is written and once more before the old file is replaced: what it throws leaves
    // the old file as it was and no temporary file.
    void save(const std::function<void()> &beforeWriting = {});

private:
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    QString m_fileName;
};

} // namespace sheet
