#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <string_view>

class QTemporaryFile;

namespace sheet {

class XlsxWriter;

// The cells of one worksheet, kept in a temporary file in the order they were written rather than in
// memory, so a sheet of millions of cells costs a few buffers. replay() hands them to a writer in row
// order (a later write of a cell overriding an earlier one).
class CellSpool
{
public:
    CellSpool();
    ~CellSpool();
    CellSpool(const CellSpool &) = delete;
    CellSpool &operator=(const CellSpool &) = delete;

    void text(int row, int column, std::string_view utf8);
    void number(int row, int column, double value);
    void integer(int row, int column, qint64 value);
    void dateTime(int row, int column, double days);

    bool isEmpty() const { return m_count == 0; }
    qint64 cellCount() const { return m_count; }
    void clear();

    // Throws SheetError when the temporary file fails.
    void replay(XlsxWriter &writer);

private:
    enum Kind : char { Text = 'T', Number = 'N', Integer = 'I', DateTime = 'D' };
    void header(Kind kind, int row, int column);
    void flush();
    void replayInOrder(XlsxWriter &writer);
    void replaySorted(XlsxWriter &writer);

    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_buffer;
    qint64 m_count = 0;
    int m_lastRow = -1;
    bool m_ordered = true;
};

} // namespace sheet
