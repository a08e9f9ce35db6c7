#include "CellSpool.h"

#include "SheetError.h"
#include "XlsxWriter.h"

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace sheet {

namespace {

constexpr qsizetype bufferSize = 1 << 20;
constexpr int headerSize = 1 + 4 + 2;

template <class T> void put(QByteArray &buffer, T value)
{
    buffer.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template <class T> T get(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The length of the record that starts at data, which holds at least its header and the text length.
qsizetype recordLength(const char *data)
{
    return data[0] == 'T' ? headerSize + 4 + qsizetype(get<quint32>(data + headerSize)) : headerSize + 8;
}

void writeRecord(XlsxWriter &writer, const char *data)
{
    const int row = int(get<quint32>(data + 1));
    const int column = int(get<quint16>(data + 5));
    const char *payload = data + headerSize;
    switch (data[0]) {
    case 'T':
        writer.writeText(row, column, std::string_view(payload + 4, get<quint32>(payload)));
        break;
    case 'N':
        writer.writeNumber(row, column, get<double>(payload));
        break;
    case 'I':
        writer.writeInteger(row, column, get<qint64>(payload));
        break;
    case 'D':
        writer.writeDateTime(row, column, get<double>(payload));
        break;
    default:
        throw SheetError(QStringLiteral("Damaged cell store"));
    }
}

} // namespace

CellSpool::CellSpool() = default;
CellSpool::~CellSpool() = default;

void CellSpool::header(Kind kind, int row, int column)
{
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("r206-cells-XXXXXX")));
        if (!m_file->open())
            throw SheetError(QStringLiteral("Cannot create a temporary file: %1").arg(m_file->errorString()));
        m_buffer.reserve(bufferSize + 64);
    }
    if (row < m_lastRow)
        m_ordered = false;
    m_lastRow = row;
    ++m_count;
    m_buffer.append(char(kind));
    put(m_buffer, quint32(row));
    put(m_buffer, quint16(column));
}

void CellSpool::text(int row, int column, std::string_view utf8)
{
    header(Text, row, column);
    put(m_buffer, quint32(utf8.size()));
    m_buffer.append(utf8.data(), qsizetype(utf8.size()));
    if (m_buffer.size() >= bufferSize)
        flush();
}

void CellSpool::number(int row, int column, double value)
{
    header(Number, row, column);
    put(m_buffer, value);
    if (m_buffer.size() >= bufferSize)
        flush();
}

void CellSpool::integer(int row, int column, qint64 value)
{
    header(Integer, row, column);
    put(m_buffer, value);
    if (m_buffer.size() >= bufferSize)
        flush();
}

void CellSpool::dateTime(int row, int column, double days)
{
    header(DateTime, row, column);
    put(m_buffer, days);
    if (m_buffer.size() >= bufferSize)
        flush();
}

void CellSpool::flush()
{
    if (m_buffer.isEmpty())
        return;
    if (m_file->write(m_buffer) != m_buffer.size())
        throw SheetError(QStringLiteral("Cannot write a temporary file: %1").arg(m_file->errorString()));
    m_buffer.clear();
}

void CellSpool::clear()
{
    m_file.reset();
    m_buffer = QByteArray();
    m_count = 0;
    m_lastRow = -1;
    m_ordered = true;
}

void CellSpool::replay(XlsxWriter &writer)
{
    if (m_count == 0)
        return;
    flush();
    if (!m_file->seek(0))
        throw SheetError(QStringLiteral("Cannot read a temporary file: %1").arg(m_file->errorString()));
    if (m_ordered)
        replayInOrder(writer);
    else
        replaySorted(writer);
    m_file->seek(m_file->size()); // further cells go after the ones kept
}

void CellSpool::replayInOrder(XlsxWriter &writer)
{
    QByteArray chunk;
    qsizetype at = 0;
    for (qint64 left = m_count; left > 0; --left) {
        // Keeps one whole record in the chunk, reading on where it ends.
        auto ensure = [&](qsizetype needed) {
            if (chunk.size() - at >= needed)
                return;
            chunk.remove(0, at);
            at = 0;
            const qsizetype want = std::max(needed - chunk.size(), bufferSize);
            const QByteArray more = m_file->read(want);
            chunk.append(more);
            if (chunk.size() < needed)
                throw SheetError(QStringLiteral("Damaged cell store"));
        };
        ensure(headerSize + 4);
        const qsizetype length = recordLength(chunk.constData() + at);
        ensure(length);
        writeRecord(writer, chunk.constData() + at);
        at += length;
    }
}

void CellSpool::replaySorted(XlsxWriter &writer)
{
    const QByteArray all = m_file->readAll();
    struct Entry
    {
        quint32 row;
        qsizetype offset;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(m_count));
    for (qsizetype at = 0; at + headerSize + 4 <= all.size();) {
        entries.push_back({get<quint32>(all.constData() + at + 1), at});
        at += recordLength(all.constData() + at);
    }
    if (qint64(entries.size()) != m_count)
        throw SheetError(QStringLiteral("Damaged cell store"));
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.row < b.row; });
    for (const Entry &entry : entries)
        writeRecord(writer, all.constData() + entry.offset);
}

} // namespace sheet
