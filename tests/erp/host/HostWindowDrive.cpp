#include "HostWindowDrive.h"

#include "erp/host/HostStart.h"
#include "erp/host/HostWindow.h"
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

QWidget *topLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

void driveHostWindow(const QString &database, const QString &pluginPath)
{
    HostOptions options;
    options.database = database;
    options.pluginPath = pluginPath;
    StartedHost host = startHost(options);
    QCOMPARE(host.session->company(), 1); // the first company the demo user may use

    HostWindow window(*host.session, *host.plugin, options.language);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("Status"))->text().contains(QStringLiteral("empresa: 1")));

    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("OpenModeless")), Qt::LeftButton);
    QWidget *report = topLevel(QStringLiteral("F_RRelatorioEmbarqueRastreabilidade_v2"));
    QVERIFY(report);
    QVERIFY(QTest::qWaitForWindowExposed(report));
    const auto *company = report->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    QCOMPARE(company->currentText(), QStringLiteral("( 01) Frigorífico Campos de Cima Ltda."));
    const auto *departure = report->findChild<QLineEdit *>(QStringLiteral("AdrockDateTimeEdit1"));
    QCOMPARE(departure->property("Date").toDate(), QDate::currentDate());
    QCOMPARE(departure->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // F3 in the shipment field: the search lists the company's departures of today; the user
    // double-clicks the one there is.
    auto *shipment = report->findChild<QLineEdit *>(QStringLiteral("edRomaneio"));
    QStringList listed;
    QString region;
    ModalDriver search;
    search.arm([&](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("F_PesquisaGlobal5"));
        auto *grid = modal->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QAbstractItemModel *rows = grid->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            listed << rows->index(row, 0).data().toString();
        if (rows->rowCount() != 1)
            return; // left open: the driver rejects it
        region = rows->index(0, 2).data().toString();
        const QRect cell = grid->visualRect(rows->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    shipment->setFocus();
    QTest::keyClick(shipment, Qt::Key_F3);
    QVERIFY(search.ran());
    QVERIFY2(!search.leftOpen(), qPrintable(listed.join(QLatin1Char(' '))));
    QCOMPARE(listed.size(), 1);
    QVERIFY(!region.isEmpty());
    QCOMPARE(shipment->property("Value").toDouble(), QString(listed.at(0)).remove(QLatin1Char('.')).toDouble());
    QCOMPARE(report->findChild<QLabel *>(QStringLiteral("lbRomaneio"))->text(), region);

    // "&Visualiza": the preview shows the shipment's report.
    QString status;
    ModalDriver preview;
    preview.arm([&](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("F_Preview"));
        auto *line = modal->findChild<QLabel *>(QStringLiteral("L_Status"));
        QTRY_VERIFY(line->text().startsWith(QStringLiteral("Página 1 de ")));
        status = line->text();
        ModalDriver::click(modal, QStringLiteral("B_Sair"));
    });
    QTest::mouseClick(report->findChild<QAbstractButton *>(QStringLiteral("B_Visualiza")), Qt::LeftButton);
    QVERIFY(preview.ran());
    QVERIFY(!preview.leftOpen());
    QVERIFY2(status.section(QLatin1Char(' '), 3).toInt() >= 1, qPrintable(status));

    window.close(); // LibExit and unload, as the user's "Sair"
    QVERIFY(!host.plugin->loaded());
}
