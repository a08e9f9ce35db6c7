// Long reports under a work watcher: the layout reported band by band and stopped where the watcher
// says, the screen shown the pages laid out so far, and a PDF stopped while being written leaving the
// target as it was and nothing beside it.
#include "platform/db/LongWork.h"
#include "platform/report/Cursor.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// A small paper: a page holds seven rows, so 40 rows make six pages.
constexpr int rowCount = 40;
constexpr int pageCount = 6;

Design smallDesign()
{
    Design d;
    d.page.paperWidth = 100;
    d.page.paperHeight = 100;
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 10;
    d.pageHeader = {"PageHeader", 5, false, {label("title", "Título", 0, 0, 80, 5, arial(10, true))}};
    d.detail = {"Detail", 10, false, {dataField("n", "N", 0, 0, 20, 5, arial(6))}};
    d.pageFooter = {"PageFooter", 5, false,
        {systemVariable("page", SystemVariable::PageNumber, 60, 0, 20, 5, arial(6), Align::Right)}};
    return d;
}

TableCursor numbers()
{
    std::vector<std::vector<QVariant>> rows;
    for (int n = 1; n <= rowCount; ++n)
        rows.push_back({n});
    return TableCursor({"N"}, std::move(rows));
}

// Says stop at the first step whose text starts with `prefix` and whose count reached `at`.
class StopAt : public db::WorkWatcher
{
public:
    StopAt(QString prefix, qint64 at) : m_prefix(std::move(prefix)), m_at(at) { }
    bool keepGoing(const char *what, qint64 done, qint64 total) override
    {
        const QString step = QString::fromUtf8(what);
        if (step.startsWith(m_prefix)) {
            lastTotal = total;
            if (done >= m_at)
                m_stopped = true;
        }
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    qint64 lastTotal = -1;

private:
    QString m_prefix;
    qint64 m_at;
    bool m_stopped = false;
};

QString cancelOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        return db::isCancel(error) ? QStringLiteral("cancelled") : QString::fromUtf8(error.what());
    }
    return QStringLiteral("<went on>");
}

Document laidOut()
{
    TableCursor rows = numbers();
    Report report(smallDesign());
    report.setCursor(&rows);
    return report.layout();
}

} // namespace

class TestReportProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtureHasSeveralPages() { QCOMPARE(int(laidOut().pages.size()), pageCount); }

    // Stopped while laying out page N: the cancel error, after exactly the pages before it were
    // told complete, one at a time.
    void layoutStopsWhereTheWatcherSays_data()
    {
        QTest::addColumn<int>("stopOnPage");
        QTest::newRow("first page") << 1;
        QTest::newRow("third page") << 3;
        QTest::newRow("last page") << pageCount;
    }
    void layoutStopsWhereTheWatcherSays()
    {
        QFETCH(int, stopOnPage);
        TableCursor rows = numbers();
        Report report(smallDesign());
        report.setCursor(&rows);
        StopAt watcher(QStringLiteral("Paginando"), stopOnPage);
        QList<int> told;
        const db::WatchedWork watched(&watcher);
        QCOMPARE(cancelOf([&] { report.layout([&](const Document &doc) { told << int(doc.pages.size()); }); }),
            QStringLiteral("cancelled"));
        QList<int> expected;
        for (int n = 1; n < stopOnPage; ++n)
            expected << n;
        QCOMPARE(told, expected);
        QCOMPARE(report.value("N"), QVariant()); // the report is no longer running
    }

    // The viewer shows page 1 as soon as it is complete and says that more pages are coming; the
    // count is final once the whole document is there.
    void screenShowsPagesWhileTheyAreLaidOut()
    {
        TableCursor rows = numbers();
        Report report(smallDesign());
        report.setCursor(&rows);
        Viewer viewer;
        viewer.resize(400, 300);
        viewer.setReport(&report);
        QStringList statuses;
        QList<int> shownPages;
        connect(&viewer, &Viewer::statusChanged, &viewer, [&] {
            statuses << viewer.status();
            shownPages << viewer.pageCount();
        });
        report.setDeviceType("Screen");
        report.print();
        QStringList expected;
        for (int n = 1; n <= pageCount; ++n)
            expected << QStringLiteral("Página 1 de %1+ (paginando...)").arg(n);
        expected << QStringLiteral("Página 1 de %1").arg(pageCount);
        QCOMPARE(statuses, expected);
        QCOMPARE(shownPages, QList<int>(pageCount, 1) << pageCount);
        QVERIFY(!viewer.layingOut());
        QCOMPARE(viewer.absolutePageNo(), 1);
    }

    // A PDF stopped while its pages are written: the old file stays, a new
    // target is not made, and nothing is left beside it. Both writers.
    void pdfStoppedWhileWritten_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<int>("stopOnPage");
        QTest::addColumn<bool>("previousFile");
        QTest::newRow("direct, page 2, no file before") << true << 2 << false;
        QTest::newRow("direct, page 2, old file") << true << 2 << true;
        QTest::newRow("direct, last page, old file") << true << pageCount << true;
        QTest::newRow("painter, page 2, no file before") << false << 2 << false;
        QTest::newRow("painter, last page, old file") << false << pageCount << true;
    }
    void pdfStoppedWhileWritten()
    {
        QFETCH(bool, direct);
        QFETCH(int, stopOnPage);
        QFETCH(bool, previousFile);
        QTemporaryDir dir;
        const QString target = dir.filePath("report.pdf");
        if (previousFile) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the previous report");
        }
        const Document doc = laidOut();
        StopAt watcher(QStringLiteral("Gravando página"), stopOnPage);
        {
            const db::WatchedWork watched(&watcher);
            PdfFileOutput out(target, direct ? PdfFileOutput::Writer::Direct : PdfFileOutput::Writer::Painter);
            QCOMPARE(cancelOf([&] { out.write(doc); }), QStringLiteral("cancelled"));
        }
        QCOMPARE(watcher.lastTotal, qint64(pageCount));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        if (previousFile) {
            QCOMPARE(left, QStringList{"report.pdf"});
            QFile old(target);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("the previous report"));
        } else {
            QCOMPARE(left, QStringList());
        }
    }

    // Unwatched, the same PDF is written whole.
    void pdfUnwatchedIsWritten()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("report.pdf");
        PdfFileOutput(target).write(laidOut());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));
    }
};

QTEST_MAIN(TestReportProgress)
#include "tst_report_progress.moc"
