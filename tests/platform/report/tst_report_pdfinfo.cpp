// What a written PDF says about itself, read back by independent readers: pdfinfo (poppler), pikepdf
// (pdf_facts.py) and qpdf --check; for both writers, in the plain and the archival (PDF/A-2b) form.
#include "platform/report/Cursor.h"
#include "platform/report/Output.h"
#include "platform/report/PdfStamp.h"
#include "platform/report/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace report;

namespace {

// Outcome of one external tool, as `run()` hands it to the checks below.
struct Run
{
    // Stays -1 when the tool could not be started or did not finish, so a missing tool can't be
    // mistaken for a success with status 0.
    int exitCode = -1;
    QString out;
};

// Waits up to 60 seconds for the program, then joins its standard output and its error output, in
// that order, into one string. The checks can therefore show a tool's own complaint as the failure
// message.
Run run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // waitForFinished() is also false when the program never started, so a missing tool and a
    // timeout both give the default Run.
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Runs the script named by R206_PDF_FACTS on the PDF and parses the JSON it prints. A non-zero
// exit becomes an object with the one key "error" holding the tool's output, so a caller tests
// that key before reading others.
QJsonObject facts(const QString &pdf)
{
    const Run r = run("/usr/bin/python3", {R206_PDF_FACTS, pdf});
    return r.exitCode == 0 ? QJsonDocument::fromJson(r.out.toUtf8()).object() : QJsonObject{{"error", r.out}};
}

// Returns the trimmed text after "field:" on the first matching line of pdfinfo, or a null string
// when the field is absent. The -isodates switch matters to both tests: one compares the date
// literally, the other parses it as ISO.
QString pdfInfoField(const QString &pdf, const QString &field)
{
    for (const QString &line : run("pdfinfo", {"-isodates", pdf}).out.split('\n')) {
        // The colon is part of the match, so a field whose name merely begins with the one asked
        // for is not taken.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// The fonts pdffonts lists, and whether each is embedded.
QStringList fontsNotEmbedded(const QString &pdf)
{
    QStringList missing;
    // pdffonts prints two heading lines, the column names and a rule of dashes, before the first
    // font.
    const QStringList lines = run("pdffonts", {pdf}).out.split('\n').mid(2);
    for (const QString &line : lines) {
        const QStringList columns = line.simplified().split(' ');
        // Columns are counted from the end because a font type may itself contain spaces, such as
        // "CID TrueType". The last five are emb, sub, uni and the two numbers of the object ID, so
        // size - 5 is "emb". The blank last line has a single column and is skipped.
        if (columns.size() >= 5 && columns.at(columns.size() - 5) != "yes")
            missing << columns.first();
    }
    return missing;
}

// Sample values with accents, a dash and an ordinal sign, so a wrong encoding in the dictionary or
// the XMP shows up as a different string.
DocumentInfo shipmentInfo()
{
    DocumentInfo info;
    info.title = "Relatório de Rastreabilidade nº RT-7/26 — Romaneio 1001";
    info.subject = "R206 - Relatório de Embarque Rastreabilidade, modelo SIF";
    info.author = "Frigorífico Ação & Filhos <Matriz>"; // markup characters must stay text in the XMP
    info.creator = "R206 0.1";
    // A fixed offset of -3 hours keeps the expected dates independent of the machine's time zone.
    // The same moment is later expected in three spellings: "-03" from pdfinfo, "-03'00'" in the
    // dictionary and "-03:00" in the XMP.
    info.created = QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9), QTimeZone(-3 * 3600));
    return info;
}

// One page of text in Arial; `text` decides which writer can carry it.
Document document(const QString &text, const DocumentInfo &info)
{
    Design design;
    design.detail = {"Detail", 10, false, {label("t", text, 0, 0, 150, 5, arial(10))}};
    // One row, so the detail band is printed once; the label does not use N. The report is given a
    // pointer to this local cursor, so the layout has to be done before the function returns.
    TableCursor rows({"N"}, {{1.0}});
    Report report(std::move(design));
    report.setCursor(&rows);
    report.setDocumentInfo(info);
    return report.layout();
}

} // namespace

class TestReportPdfInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists("/usr/bin/python3"), "Debian's python3 with python3-pikepdf");
        // The archival rows need this profile, and its file size is compared with the embedded
        // copy.
        QVERIFY2(!srgbProfileFile().isEmpty(), "the sRGB profile of icc-profiles-free");
    }

    void saysWhatItIs_data()
    {
        QTest::addColumn<QString>("text");
        // The writer expected to have done the work, not the one asked for.
        QTest::addColumn<int>("writer");
        QTest::addColumn<bool>("archival");
        const QString latin = "Produto 1: CORAÇÃO BOVINO — 1.200,500 kg";
        const QString beyond = "Łódź → Ωmega"; // outside Windows-1252: the painter writes it
        QTest::newRow("direct") << latin << int(PdfFileOutput::Writer::Direct) << false;
        QTest::newRow("direct, archival") << latin << int(PdfFileOutput::Writer::Direct) << true;
        QTest::newRow("painter") << beyond << int(PdfFileOutput::Writer::Painter) << false;
        QTest::newRow("painter, archival") << beyond << int(PdfFileOutput::Writer::Painter) << true;
    }
    void saysWhatItIs()
    {
        QFETCH(QString, text);
        QFETCH(int, writer);
        QFETCH(bool, archival);
        const DocumentInfo info = shipmentInfo();
        QTemporaryDir dir;
        const QString file = dir.filePath("r.pdf");
        // Direct is requested in all four rows. With text outside Windows-1252 the output is
        // expected to change to the painter by itself, which usedWriter() tells after the write.
        PdfFileOutput output(file, PdfFileOutput::Writer::Direct, archival ? PdfForm::Archival : PdfForm::Plain);
        output.write(document(text, info));
        QCOMPARE(int(output.usedWriter()), writer);
        // simplified() removes the line end and form feed that pdftotext adds after the page's
        // text.
        QCOMPARE(run("pdftotext", {file, "-"}).out.simplified(), text);

        // poppler's reading of the information dictionary
        QCOMPARE(pdfInfoField(file, "Title"), info.title);
        QCOMPARE(pdfInfoField(file, "Subject"), info.subject);
        QCOMPARE(pdfInfoField(file, "Author"), info.author);
        QCOMPARE(pdfInfoField(file, "Creator"), info.creator);
        // Only the start is fixed here; the whole string is checked further down, where the XMP
        // producer must equal the dictionary's.
        QVERIFY2(pdfInfoField(file, "Producer").startsWith("R206 0.1 ("), qPrintable(pdfInfoField(file, "Producer")));
        QCOMPARE(pdfInfoField(file, "CreationDate"), QString("2026-12-17T14:05:09-03"));
        QCOMPARE(fontsNotEmbedded(file), QStringList());

        // pikepdf's reading: the dictionary, the language and the XMP saying the same
        const QJsonObject f = facts(file);
        QVERIFY2(!f.contains("error"), qPrintable(f.value("error").toString()));
        const QJsonObject dict = f["info"].toObject(), xmp = f["xmp"].toObject();
        QCOMPARE(dict["Title"].toString(), info.title);
        QCOMPARE(dict["Author"].toString(), info.author);
        QCOMPARE(dict["CreationDate"].toString(), QString("D:20261217140509-03'00'"));
        QCOMPARE(f["lang"].toString(), QString("pt-BR"));
        QCOMPARE(xmp["dc:title"].toString(), info.title);
        QCOMPARE(xmp["dc:description"].toString(), info.subject);
        QCOMPARE(xmp["dc:creator"].toString(), info.author);
        QCOMPARE(xmp["dc:language"].toString(), QString("pt-BR"));
        QCOMPARE(xmp["xmp:CreatorTool"].toString(), info.creator);
        QCOMPARE(xmp["pdf:Producer"].toString(), dict["Producer"].toString());
        QCOMPARE(xmp["xmp:CreateDate"].toString(), QString("2026-12-17T14:05:09-03:00"));
        QVERIFY(!f["metadataFiltered"].toBool());
        QVERIFY(f["id"].toBool());
        QCOMPARE(f["transparency"].toArray(), QJsonArray());
        // An empty list would let the loop below pass without checking anything, so at least one
        // font is required first.
        QVERIFY(!f["fontsEmbedded"].toArray().isEmpty());
        for (const QJsonValue embedded : f["fontsEmbedded"].toArray())
            QVERIFY(embedded.toBool());

        const QJsonArray intents = f["intents"].toArray();
        if (archival) {
            QCOMPARE(f["pdfa"].toString(), QString("2B"));
            QCOMPARE(intents.size(), 1);
            const QJsonObject intent = intents.first().toObject();
            QCOMPARE(intent["S"].toString(), QString("/GTS_PDFA1"));
            // Three colour components, as an RGB profile has.
            QCOMPARE(intent["N"].toInt(), 3);
            QCOMPARE(intent["condition"].toString(), QString("sRGB IEC61966-2.1"));
            // Equal length shows that the profile was embedded whole.
            QCOMPARE(qint64(intent["profileBytes"].toInt()), QFileInfo(srgbProfileFile()).size());
        } else {
            QCOMPARE(f["pdfa"].toString(), QString());
            QCOMPARE(intents.size(), 0);
        }

        // qpdf finds nothing wrong in the structure (exit status 0: no errors, no warnings).
        const Run check = run("qpdf", {"--check", file});
        QVERIFY2(check.exitCode == 0, qPrintable(check.out));
    }

    // A report that says nothing of itself still gets a title (its document name), a creator and a date.
    void defaultsWhenTheReportSaysNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("r.pdf");
        // The date in the file has whole seconds only. A PDF made at 10:00:05.700 reads back as
        // 10:00:05, earlier than the true start, so one second of slack is allowed.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        PdfFileOutput(file).write(document("Texto", DocumentInfo{}));
        QCOMPARE(pdfInfoField(file, "Title"), QString("Report"));
        QVERIFY(pdfInfoField(file, "Creator").startsWith("R206 report engine "));
        const QDateTime created = QDateTime::fromString(pdfInfoField(file, "CreationDate"), Qt::ISODate);
        QVERIFY2(created >= before && created <= QDateTime::currentDateTime().addSecs(1),
            qPrintable(pdfInfoField(file, "CreationDate")));
        QCOMPARE(facts(file)["lang"].toString(), QString("pt-BR"));
    }
};

QTEST_MAIN(TestReportPdfInfo)
#include "tst_report_pdfinfo.moc"
