#pragma once

// Reads back what a spreadsheet program would find in an .xlsx file: the sheet names, and for one
// sheet its cells (kind, value as written, number format) and column widths. The parts are taken
// out with unzip and read with QXmlStreamReader; texts are decoded as the spreadsheet decodes them
// (the _xHHHH_ escapes).

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace readback {

struct Cell
{
    QString kind; // "number" or "text"
    QString value;
    QString numberFormat; // empty for the general format
};

struct Workbook
{
    QStringList sheetNames;
    QMap<QString, Cell> cells; // by reference, "A1"
    QMap<int, double> widths;  // by 1-based column, in characters as the program shows them (to the pixel)
    QString error;             // empty when the file read back whole

    const Cell cell(const QString &ref) const { return cells.value(ref); }
};

inline std::optional<QByteArray> part(const QString &file, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return std::nullopt;
    return unzip.readAllStandardOutput();
}

inline QString decodeEscapes(QString text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

inline Workbook read(const QString &file, int sheet = 1)
{
    Workbook book;
    const auto workbookXml = part(file, QStringLiteral("xl/workbook.xml"));
    const auto stylesXml = part(file, QStringLiteral("xl/styles.xml"));
    const auto sheetXml = part(file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
    if (!workbookXml || !stylesXml || !sheetXml) {
        book.error = QStringLiteral("a part is missing");
        return book;
    }
    for (QXmlStreamReader xml(*workbookXml); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
            book.sheetNames << xml.attributes().value(QLatin1String("name")).toString();

    QMap<int, QString> formats{{14, QStringLiteral("builtin 14")}, {22, QStringLiteral("builtin 22")}};
    QList<int> styleFormats;
    bool inCellXfs = false;
    for (QXmlStreamReader xml(*stylesXml); !xml.atEnd();) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("numFmt"))
            formats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                xml.attributes().value(QLatin1String("formatCode")).toString());
        if (xml.name() == QLatin1String("cellXfs"))
            inCellXfs = token == QXmlStreamReader::StartElement;
        if (token == QXmlStreamReader::StartElement && inCellXfs && xml.name() == QLatin1String("xf"))
            styleFormats << xml.attributes().value(QLatin1String("numFmtId")).toInt();
    }

    QXmlStreamReader xml(*sheetXml);
    QString ref;
    Cell current;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("col")) {
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    // Stored with the 5 pixels of padding, in 7-pixel digits.
                    book.widths.insert(c, (std::round(a.value(QLatin1String("width")).toDouble() * 7) - 5) / 7);
            } else if (xml.name() == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                const QString t = a.value(QLatin1String("t")).toString();
                current = Cell{t.isEmpty() || t == QLatin1String("n") ? QStringLiteral("number") : QStringLiteral("text"),
                    QString(), QString()};
                const int style = a.value(QLatin1String("s")).toInt();
                if (style > 0 && style < styleFormats.size())
                    current.numberFormat = formats.value(styleFormats.at(style));
            } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
                current.value += xml.readElementText();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) {
            if (current.kind == QLatin1String("text"))
                current.value = decodeEscapes(current.value);
            book.cells.insert(ref, current);
        }
    }
    if (xml.hasError())
        book.error = xml.errorString();
    return book;
}

} // namespace readback
