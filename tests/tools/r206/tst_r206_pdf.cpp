// r206 pdf as scripts run it: the report of a demo shipment written as the window prints it, the
// empty result, wrong usage, and the file written whole or not at all.
#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "OutputTargets.h"
#include "platform/settings/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    // -1 marks a run that did not end within the time allowed; no test expects it.
    int exitCode = -1;
    QString out;
    QString err;
};

// Shipment 1001 of company 1 in the demo seed: two products.
const QStringList demoShipment = {"--company", "1", "--shipment", "1001"};

} // namespace

// Each test runs the r206 program against one demo database made in initTestCase() and only read
// afterwards, so the tests do not depend on each other. Each writes into a temporary folder of its
// own, which lets it check for files left behind; the PDFs are read back with pdftotext and
// pdfinfo or as raw bytes.
class TestR206Pdf : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_settingsPath;
    QString m_database;
    settings::InstallationSettings m_settings;
    QString m_runtimeDir;

    // Runs the program with the test's own settings and returns both streams as UTF-8 text. A run
    // longer than two minutes gives an empty Run, whose code -1 fails the caller's check.
    Run r206(const QStringList &args) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("R206_SETTINGS", m_settingsPath);
        environment.insert("XDG_RUNTIME_DIR", m_runtimeDir); // so the GUI application has nothing to say
        process.setProcessEnvironment(environment);
        process.start(R206_EXECUTABLE, args);
        if (!process.waitForFinished(120000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }

    // The arguments for the demo shipment with `more` in between. A caller cannot use it to choose
    // another shipment, because giving an option twice is wrong usage; emptyResult() therefore
    // builds its own list.
    QStringList pdfArgs(const QString &out, const QStringList &more = {}) const
    {
        return QStringList{"pdf", "--db", m_database} + demoShipment + more + QStringList{"--out", out};
    }

    // The "-" sends the text to standard output instead of a file. A failed conversion comes back
    // as an empty string, so callers must look for at least one piece of text that has to be
    // there.
    static QString pdfText(const QString &file)
    {
        QProcess process;
        process.start(QStandardPaths::findExecutable("pdftotext"), {file, "-"});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Closing writes the bytes out before r206 starts, and lets the caller open the same QFile
    // again to read what became of it.
    static bool writePrevious(QFile &file)
    {
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("the previous report");
        file.close();
        return true;
    }

    // Files in a folder other than the ones named: what a failed or finished write left behind.
    static QStringList leftovers(const QString &dir, const QStringList &expected)
    {
        // Hidden files are included, since a temporary file may well have a name starting with a
        // dot.
        QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : expected)
            names.removeAll(name);
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Without pdftotext the run fails here with a clear cause, not later with reports that
        // seem empty.
        QVERIFY(!QStandardPaths::findExecutable("pdftotext").isEmpty());
        m_settingsPath = m_root.filePath("settings.ini");
        m_database = m_root.filePath("db");
        m_runtimeDir = m_root.filePath("runtime");
        QVERIFY(QDir().mkpath(m_runtimeDir));
        // Qt complains on standard error when the runtime folder is open to others, and
        // emptyResult() compares that stream to the letter.
        QVERIFY(QFile::setPermissions(
            m_runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The installation is made in this process through the library, so these tests do not need
        // the erp-db tool.
        m_settings = erp::initializeInstallation(m_database, erp::Seed::Demo, m_settingsPath).settings;
    }

    // The captions and the numbering the window gives the report, in both models.
    void writesTheReport_data()
    {
        // `expected` lists pieces of text the page must show, `absent` pieces that belong to the
        // other model or must not be printed at all.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("SIF with captions")
            << QStringList{"--number", "RT-2026/0412", "--issued", "15/12/2026", "--certificate", "CSI 7781"}
            << QStringList{"ANEXO V", "RELATÓRIO DE RASTREABILIDADE nºRT-2026/0412, emitido em 15/12/2026",
                   "1. Relacionado ao Relatório de Carga para Embasamento de Certificação: CSI 7781",
                   "Produto 1: ", "Produto 2: "}
            << QStringList{"Conferência Rastreabilidade Origem"};
        // Captions not given leave their labels in place with nothing after them.
        QTest::newRow("SIF without captions")
            << QStringList{} << QStringList{"RELATÓRIO DE RASTREABILIDADE nº, emitido em", "Produto 1: "}
            << QStringList{"Conferência Rastreabilidade Origem"};
        // The number is accepted with this model but not printed, which is why RT-1 stands among
        // the absent pieces.
        QTest::newRow("Conferência") << QStringList{"--model", "conferencia", "--number", "RT-1"}
                                     << QStringList{"Conferência Rastreabilidade Origem",
                                            "Produto 1: ", "Produto 2: ", "Valtrena SOFTWARE"}
                                     << QStringList{"ANEXO V", "RT-1"};
        // 25 characters is also the longest number allowed: wrongUsage_data() has 26 refused.
        QTest::newRow("quotes pass as text")
            << QStringList{"--number", QString(25, '\''), "--certificate", "' or '1'='1"}
            << QStringList{"nº" + QString(25, '\'') + ", emitido em", "Certificação: ' or '1'='1"} << QStringList{};
    }
    void writesTheReport()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        QTemporaryDir dir;
        const QString out = dir.filePath("r206.pdf");
        const Run run = r206(pdfArgs(out, options));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // Runs of spaces and line breaks become one space, so the check does not depend on where
        // pdftotext breaks a line. The expected pieces get the same treatment, or one ending in a
        // space might not match.
        const QString text = pdfText(out).simplified();
        for (const QString &piece : expected)
            QVERIFY2(text.contains(piece.simplified()), qPrintable(piece + " not in " + text));
        for (const QString &piece : absent)
            QVERIFY2(!text.contains(piece), qPrintable(piece));
        QCOMPARE(text.count("Produto 1: "), 1); // numbered once, from 1
        QCOMPARE(leftovers(dir.path(), {"r206.pdf"}), QStringList());
    }

    // The PDF says what it is: the annex's title with the shipment, the company as author; the
    // archival form identifies itself as PDF/A-2b and carries the sRGB output intent.
    void saysWhatItIs_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("archival");
        QTest::newRow("SIF") << QStringList{"--number", "RT-2026/0412"}
                             << "Relatório de Rastreabilidade nº RT-2026/0412 — Romaneio 1001" << false;
        QTest::newRow("SIF, archival") << QStringList{"--number", "RT-1", "--archival"}
                                       << "Relatório de Rastreabilidade nº RT-1 — Romaneio 1001" << true;
        // Without a number the title goes straight from the report's name to the shipment.
        QTest::newRow("Conferência, archival") << QStringList{"--archival", "--model", "conferencia"}
                                               << "Conferência Rastreabilidade Origem — Romaneio 1001" << true;
    }
    void saysWhatItIs()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, title);
        QFETCH(bool, archival);
        QTemporaryDir dir;
        const QString out = dir.filePath("r206.pdf");
        const Run run = r206(pdfArgs(out, options));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Asks pdfinfo, an independent reader, so the fields are checked as another program sees
        // them.
        QProcess info;
        info.start(QStandardPaths::findExecutable("pdfinfo"), {out});
        QVERIFY(info.waitForFinished());
        const QString fields = QString::fromUtf8(info.readAllStandardOutput());
        // Multiline makes ^ and $ match at each line of pdfinfo's output, and the title is escaped
        // so that its punctuation is taken literally. The whole title must match, not just a part
        // of it.
        QVERIFY2(fields.contains(QRegularExpression("^Title: +" + QRegularExpression::escape(title) + "$",
                     QRegularExpression::MultilineOption)),
            qPrintable(fields));
        QVERIFY2(fields.contains(QRegularExpression("^Author: +Frigorífico Campos de Cima Ltda\\.$",
                     QRegularExpression::MultilineOption)),
            qPrintable(fields));
        QVERIFY2(fields.contains(QRegularExpression("^Creator: +R206 ", QRegularExpression::MultilineOption)),
            qPrintable(fields));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Compared with `archival` and not merely looked for, so the ordinary PDF must lack both
        // marks. They are searched in the raw bytes, which works only while they are stored
        // uncompressed.
        QCOMPARE(bytes.contains("<pdfaid:part>2</pdfaid:part>"), archival);
        QCOMPARE(bytes.contains("/OutputIntents"), archival);
    }

    // Nothing to print: the window's message, a failure, and the file that was there stays as it was.
    void emptyResult_data()
    {
        QTest::addColumn<QStringList>("shipment");
        QTest::newRow("no such shipment") << QStringList{"--company", "1", "--shipment", "999999"};
        // Shipment 1001 exists, but under company 1: both keys have to match.
        QTest::newRow("another company's shipment") << QStringList{"--company", "2", "--shipment", "1001"};
        // 0 is a well-formed number, so it gives the empty result with code 1 and not wrong usage
        // with code 2.
        QTest::newRow("shipment 0") << QStringList{"--company", "1", "--shipment", "0"};
    }
    void emptyResult()
    {
        QFETCH(QStringList, shipment);
        QTemporaryDir dir;
        const QString out = dir.filePath("r206.pdf");
        QFile old(out);
        QVERIFY(writePrevious(old));
        const Run run = r206(QStringList{"pdf", "--db", m_database} + shipment + QStringList{"--out", out});
        QCOMPARE(run.exitCode, 1);
        // The window's text as it stands, with its space before the line break and no "r206: " in
        // front.
        QCOMPARE(run.err, QString("Não há dados para a Impressão do Relatório! \n"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the previous report"));
        QCOMPARE(leftovers(dir.path(), {"r206.pdf"}), QStringList());
    }

    void replacesAnExistingFileWhole()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("r206.pdf");
        QFile old(out);
        QVERIFY(writePrevious(old));
        const Run run = r206(pdfArgs(out));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.read(5) == "%PDF-");
        // Temporary files are usually created for their owner alone; the finished report must not
        // keep such a mode. The check presumes a umask that lets others read new files.
        QVERIFY(QFileInfo(out).permissions().testFlag(QFileDevice::ReadOther));
        QCOMPARE(leftovers(dir.path(), {"r206.pdf"}), QStringList());
    }

    // --out at every kind of place: the file at the end of a chain of links is written; a FIFO, a
    // device or a read-only file is refused and left as it was; no temporary stays behind.
    void outputTargets_data()
    {
        outputtargets::addColumns();
    }
    void outputTargets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        // The other kinds of target need no special rights, so only the two device rows are
        // skipped for an ordinary user.
        if (outputtargets::needsRoot(kind) && ::geteuid() != 0)
            QSKIP("only root can make a device node");
        QTemporaryDir dir;
        const QDir folder(dir.path());
        outputtargets::Target target;
        QVERIFY(outputtargets::make(kind, folder, target));
        // Has to be asked before the run: afterwards the file is there in either case.
        const bool existed = QFileInfo::exists(target.file);
        // Lists names, modes, link targets and contents, but leaves out the contents of
        // target.file, the one thing a successful run may change. The two lists can then be
        // compared directly, and a link replaced by a regular file or a changed mode still shows.
        const QStringList before = outputtargets::describe(folder, target.file);
        const Run run = r206(pdfArgs(target.out));
        QStringList after = outputtargets::describe(folder, target.file);
        // A refusal must leave the folder as it was, down to the contents of the files; there is
        // no PDF to look at, so the test ends here.
        if (!refusal.isEmpty()) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(refusal), qPrintable(run.err));
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QFile written(target.file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(5), QByteArray("%PDF-"));
        // For the link to a missing file, `before` holds only the line of out, while `after` also
        // has one such as "new mode 100644". That line is removed before comparing; the 100 in the
        // octal mode stands for a regular file.
        if (!existed) // the new file is the only change
            after.removeOne(after.filter(QRegularExpression("^" + folder.relativeFilePath(target.file) + " mode 100")).value(0));
        QCOMPARE(after, before);
    }

    // A caption with CJK and a character no font has: the CJK read back as typed, the other shown
    // as the missing-glyph mark and named on standard error; the report still written.
    void charactersNoFontHasAreMarkedAndWarned()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("r206.pdf");
        // \U takes exactly eight hexadecimal digits, so the text is N, the character U+10FFFD and
        // then a plain 7. The 7 after the odd character shows that the rest of the caption is not
        // lost.
        const Run run = r206(pdfArgs(out, {"--number", "N\U0010FFFD7", "--certificate", "牛肉-12"}));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The warning goes to standard error while the code stays 0, so a script still gets its
        // report.
        QVERIFY2(run.err.startsWith("r206: warning: ") && run.err.contains("U+10FFFD"), qPrintable(run.err));
        const QString text = pdfText(out);
        QVERIFY2(text.contains("N\uFFFD7"), qPrintable(text));
        QVERIFY2(text.contains("牛肉-12"), qPrintable(text));
    }

    // Missing parent folders are not created: the command fails with 1 and says which condition
    // was not met.
    void unwritablePlace()
    {
        const Run run = r206(pdfArgs(m_root.filePath("no/such/folder/r206.pdf")));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("r206: The folder of") && run.err.contains("does not exist"), qPrintable(run.err));
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no output") << QStringList{"pdf", "--db", "x", "--company", "1", "--shipment", "2"};
        // Although the tests call the first model SIF, that spelling is not a value of --model.
        QTest::newRow("unknown model") << QStringList{
            "pdf", "--db", "x", "--company", "1", "--shipment", "2", "--model", "SIF", "--out", "f.pdf"};
        // The form is right but the day does not exist, so the date has to be checked against the
        // calendar.
        QTest::newRow("issue date not a date") << QStringList{
            "pdf", "--db", "x", "--company", "1", "--shipment", "2", "--issued", "31/02/2026", "--out", "f.pdf"};
        QTest::newRow("number longer than the box") << QStringList{
            "pdf", "--db", "x", "--company", "1", "--shipment", "2", "--number", QString(26, 'N'), "--out", "f.pdf"};
        // The value is refused as a whole, not read as 10 up to the letter.
        QTest::newRow("shipment with letters")
            << QStringList{"pdf", "--db", "x", "--company", "1", "--shipment", "10a", "--out", "f.pdf"};
        // The second --out does not quietly replace the first.
        QTest::newRow("option twice") << QStringList{
            "pdf", "--db", "x", "--company", "1", "--shipment", "2", "--out", "f.pdf", "--out", "g.pdf"};
    }
    // The usage line must be on standard error. The relative f.pdf would land in the working
    // folder, which the child shares with the test, so its absence shows that nothing was written.
    void wrongUsage()
    {
        QFETCH(QStringList, args);
        const Run run = r206(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("r206 pdf --db DIR"));
        QVERIFY(!QFile::exists("f.pdf"));
    }
};

// The test process itself needs no window system; r206 runs as a separate process with its own
// application object.
QTEST_GUILESS_MAIN(TestR206Pdf)
#include "tst_r206_pdf.moc"
