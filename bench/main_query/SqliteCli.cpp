/*
 * Writes a script for the sqlite3 tool, feeds it through standard input and turns what comes back
 * into timings and a RowDigest. The times are picked out of standard output, while the rows come
 * from a file in a temporary folder that goes away on return. A failure is reported in
 * CliRun::error and not thrown, so the caller has to look there before using the figures.
 */
#include "SqliteCli.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString quotedLiteral(QString text)
{
    // Doubles the quotes inside, so it's becomes 'it''s'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The tool prints dates as stored (ISO-8601); the digest wants them as dd/mm/yyyy.
QString shortDate(const QString &iso)
{
    // Cuts off a time of day: 2024-03-05 00:00:00 gives 05/03/2024. Text that is no date, an empty
    // cell included, comes back unchanged.
    const QDate date = QDate::fromString(iso.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : iso;
}

} // namespace

CliRun runSqliteCli(const QString &program, const QString &folder, const QString &sql, int runs)
{
    CliRun result;
    QTemporaryDir work;
    const QString rowsFile = work.filePath(QStringLiteral("rows.tsv"));
    // Stops the tool at the first error with a non-zero exit code, which is tested below.
    QString script = QStringLiteral(".bail on\n");
    for (const QString &file : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files))
        script += QStringLiteral("ATTACH DATABASE %1 AS %2;\n")
                      .arg(quotedLiteral(QDir(folder).filePath(file)), file.chopped(3));
    script += QStringLiteral(".mode tabs\n.headers off\n.output %1\n.timer on\n").arg(rowsFile);
    for (int i = 0; i < runs; ++i) {
        script += sql;
        if (i == 0)
            script += QStringLiteral(".output /dev/null\n");
    }

    QProcess process;
    process.start(program, {QStringLiteral("-batch")});
    if (!process.waitForStarted(10000)) {
        result.error = QStringLiteral("cannot start %1").arg(program);
        return result;
    }
    process.write(script.toUtf8());
    // The end of input is what makes the tool quit; without it the wait below, which has no time
    // limit, would not return.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitCode() != 0) {
        result.error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return result;
    }
    static const QRegularExpression timerLine(QStringLiteral("Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
    for (const QRegularExpressionMatch &match : timerLine.globalMatch(out)) {
        result.milliseconds.push_back(match.captured(1).toDouble() * 1000.0);
        // The tool reports seconds: user 0.250 and sys 0.030 make 280 ms.
        result.cpuMilliseconds.push_back((match.captured(2).toDouble() + match.captured(3).toDouble()) * 1000.0);
    }

    QFile rows(rowsFile);
    if (!rows.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("no rows file");
        return result;
    }
    // Columns as in the main query: 4 CODIGO_PRODUTO, 5 RASTREABILIDADE, 6 DATA_DESOSSA,
    // 9 QUANTIDADE_CAIXA, 10 PESO_BRUTO, 11 PESO, 21 LOTE.
    for (const QByteArray &line : rows.readAll().split('\n')) {
        // The line break after the last row leaves an empty piece at the end.
        if (line.isEmpty())
            continue;
        const QStringList cells = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // The cells are taken by position, so another column count means that the positions no
        // longer hold.
        if (cells.size() != 24) {
            result.error = QStringLiteral("a row of %1 columns").arg(cells.size());
            return result;
        }
        result.digest.add(cells.at(4), cells.at(5), cells.at(6), shortDate(cells.at(21)), cells.at(9).toLongLong(),
            cells.at(10).toDouble(), cells.at(11).toDouble());
    }
    result.digest.finish();
    return result;
}
