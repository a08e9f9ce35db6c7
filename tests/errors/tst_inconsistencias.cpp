// The accounting inconsistencies window: its header fields, grid, footer count and report.
#include "ErrorsFixture.h"

#include "errors/InconsistenciaDesign.h"
#include "errors/ProcessarContabilizacaoInconsistencia.h"
#include "framework/SpeedButton.h"
#include "platform/format/FormatSettings.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/Report.h"

#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>
#include <QtTest>

namespace {

using Window = errors::TF_ProcessarContabilizacaoInconsistencia;

// A description of `count` words, "palavra1 palavra2 ...".
QString words(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("palavra%1").arg(i);
    return list.join(QLatin1Char(' '));
}

QString insertRow(int key, const QString &date, const QString &kind, const QString &description)
{
    return QStringLiteral("INSERT INTO orvel_fis.inconsistencia_contabilizacao "
                          "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                          "VALUES (1, '%1', %2, '%3', '%2/1', '%4');")
        .arg(date)
        .arg(key)
        .arg(kind, description);
}

qint64 secondsTo(const QDateTime &serverNow)
{
    return QDateTime::currentDateTime().secsTo(serverNow);
}

std::unique_ptr<Window> createWindow()
{
    auto window = std::make_unique<Window>();
    window->completeCreationOrThrow();
    return window;
}

const report::DrawItem *item(const report::Page &page, const QString &name)
{
    for (const report::DrawItem &i : page.items)
        if (i.name == name)
            return &i;
    return nullptr;
}

} // namespace

class TestInconsistencias : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headerFieldsComeFromTheLookups_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QDateTime>("server");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("periodo");
        QTest::newRow("company 0, 5 March 2024") << "0" << QDateTime(QDate(2024, 3, 5), QTime(10, 0)) << "<Todas>"
                                                 << "05/03/2024 a 05/03/2024";
        QTest::newRow("company 1, late on new year's eve")
            << "1" << QDateTime(QDate(2025, 12, 31), QTime(23, 0)) << "FRIGORíFICO MODELO LTDA"
            << "31/12/2025 a 31/12/2025";
    }

    void headerFieldsComeFromTheLookups()
    {
        QFETCH(QString, company);
        QFETCH(QDateTime, server);
        QFETCH(QString, empresa);
        QFETCH(QString, periodo);
        erp::TestDatabaseOptions options;
        options.defaultCompany = company;
        options.clockOffsetSeconds = secondsTo(server);
        ErrorsFixture fixture(options);
        const auto window = createWindow();
        QCOMPARE(window->sEmpresaContabil, empresa);
        QCOMPARE(window->sPeriodoContabil, periodo);

        const report::Document document = window->Relatorio->layout();
        QCOMPARE(item(document.pages.at(0), QStringLiteral("pplbEmpresa"))->lines, QStringList{empresa});
        QCOMPARE(item(document.pages.at(0), QStringLiteral("pplbPeriodo"))->lines, QStringList{periodo});
    }

    void gridShowsSixColumnsAndTheFirst250Characters()
    {
        const QString longText = words(80); // 80 words, more than 600 characters
        QVERIFY(longText.size() > 600);
        erp::TestDatabaseOptions options;
        options.fixtures << insertRow(2, QStringLiteral("2024-03-05"), QStringLiteral("NF-e Saída"), longText)
                         << insertRow(1, QStringLiteral("2024-03-04"), QStringLiteral("CT-e"), QStringLiteral("Curta"));
        ErrorsFixture fixture(options);
        const auto window = createWindow();
        grid::TDBGrid &grid = *window->cxGrid1;
        QHeaderView &titles = *grid.horizontalHeader();
        QStringList captions;
        QList<int> widths;
        for (int visual = 0; visual < titles.count(); ++visual) {
            const int logical = titles.logicalIndex(visual);
            if (grid.isColumnHidden(logical))
                continue;
            captions << grid.model()->headerData(logical, Qt::Horizontal).toString();
            widths << grid.columnWidth(logical);
        }
        QCOMPARE(captions, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(widths.mid(0, 5), (QList<int>{76, 74, 69, 126, 146}));

        // Ordered by date: the long description is the second row.
        const int description = titles.logicalIndex(5);
        const int date = titles.logicalIndex(1);
        QCOMPARE(grid.model()->index(0, date).data().toString(), QStringLiteral("04/03/2024"));
        QCOMPARE(grid.model()->index(1, description).data().toString(), longText.left(250));
        QCOMPARE(window->cxGrid1Footer->text(), QStringLiteral("Total:2"));
    }

    void footerCountsWithThousandsSeparators_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "Total:0";
        QTest::newRow("below a thousand") << 999 << "Total:999";
        QTest::newRow("thousands") << 1234 << "Total:1.234";
        QTest::newRow("millions") << 1234567 << "Total:1.234.567";
    }

    void footerCountsWithThousandsSeparators()
    {
        QFETCH(int, rows);
        QFETCH(QString, text);
        format::FormatSettings brazilian; // the separators of a Brazilian desktop
        const QScopedValueRollback<format::FormatSettings> settings(format::current(), brazilian);
        QCOMPARE(errors::footerCount(rows), text);
    }

    void reportPrintsTheWholeDescriptionOverSeveralLines()
    {
        const QString longText = words(80) + QStringLiteral("\n\nfim");
        erp::TestDatabaseOptions options;
        options.fixtures << insertRow(1, QStringLiteral("2024-03-05"), QStringLiteral("NF-e Saída"), longText);
        ErrorsFixture fixture(options);
        const auto window = createWindow();
        const report::Document document = window->Relatorio->layout();
        QCOMPARE(document.setup.pageWidth(), 210.079);
        QCOMPARE(document.setup.pageHeight(), 296.863);
        QCOMPARE(document.setup.marginBottom, 19.05);
        QCOMPARE(document.pages.size(), std::size_t(1));
        const report::DrawItem *description = item(document.pages.at(0), QStringLiteral("ppDBDESCRICAO_ERRO"));
        QVERIFY(description);
        QVERIFY(description->lines.size() > 5);
        // Wrapped at words, the empty line kept, nothing cut.
        QCOMPARE(
            description->lines.join(QLatin1Char(' ')).replace(QStringLiteral("  "), QStringLiteral("\n\n")), longText);
        QVERIFY(description->lines.contains(QString()));
        QVERIFY(!description->clip);
        // The detail band grew with it.
        for (const report::PlacedBand &band : document.pages.at(0).bands)
            if (band.name == QLatin1String("ppDetailBand1"))
                QVERIFY(band.height >= description->lines.size() * description->lineHeight - 1e-6);
    }

    void escClosesAndNothingIsWritten()
    {
        erp::TestDatabaseOptions options;
        options.fixtures << insertRow(1, QStringLiteral("2024-03-05"), QStringLiteral("CT-e"), QStringLiteral("x"));
        ErrorsFixture fixture(options);
        const auto window = createWindow();
        fixture.spy.statements.clear();
        ModalDriver driver;
        driver.arm([](QWidget *modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
        });
        window->exec();
        QVERIFY(driver.ran());
        QVERIFY(!driver.leftOpen());
        for (const QString &statement : std::as_const(fixture.spy.statements))
            QVERIFY2(
                statement.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive), qPrintable(statement));
        QCOMPARE(fixture.tableRows(), 1);
    }

    void aFailingLookupLeavesTheCreation()
    {
        ErrorsFixture fixture;
        fixture.spy.failWhenContains = QStringLiteral("SYSDATE");
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, createWindow());
    }
};

QTEST_MAIN(TestInconsistencias)
#include "tst_inconsistencias.moc"
