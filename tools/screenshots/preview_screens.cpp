// preview-screens [output folder]
// Shows the SIF report (RB_Relatorio) on a few products in TF_Preview and saves pictures of the
// window on its first and a later page, at page width and whole page (run under Xvfb).
#include "Wait.h"
#include "framework/NumEdit.h"
#include "framework/Preview.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/Cursor.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "reports/r206/R206Designs.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTextStream>

namespace {

// Three products of a shipment, the second long enough to run over a page.
std::unique_ptr<report::TableCursor> rows()
{
    const QStringList columns{QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("CODIGO_PRODUTO"),
        QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("ESTABELECIMENTO_PRODUTOR"), QStringLiteral("LOTE"),
        QStringLiteral("DATA_ABATE"), QStringLiteral("RASTREABILIDADE"), QStringLiteral("DATA_DESOSSA"),
        QStringLiteral("DATA_PRODUCAO"), QStringLiteral("DATA_FINAL_CONGELAMENTO"), QStringLiteral("DATA_VALIDADE"),
        QStringLiteral("NUMERO_PECAS"), QStringLiteral("QUANTIDADE_CAIXA"), QStringLiteral("PESO_BRUTO"),
        QStringLiteral("PESO")};
    const QStringList names{QStringLiteral("PICANHA BOVINA CONGELADA"),
        QStringLiteral("CONTRA FILE BOVINO RESFRIADO EMBALADO A VACUO"), QStringLiteral("MUSCULO TRASEIRO")};
    const int counts[] = {6, 45, 4};
    std::vector<std::vector<QVariant>> table;
    int i = 0;
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < counts[p]; ++k, ++i) {
            const QDate lot = QDate(2026, 3, 2).addDays(i % 5);
            const double net = 18.5 + (i % 11) * 0.375;
            table.push_back({1.0, double(2001 + p), names[p], 3051.0, lot, lot,
                QStringLiteral("BR%1").arg(207000000000LL + i, 13, 10, QLatin1Char('0')),
                lot.addDays(1).toString(QStringLiteral("dd/MM/yyyy")), lot.addDays(1), lot.addDays(2), lot.addDays(365),
                QStringLiteral("NA"), double(1 + i % 2), net + 0.45, net});
        }
    }
    return std::make_unique<report::TableCursor>(columns, std::move(table));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    folder.mkpath(QStringLiteral("."));
    format::current() = format::FormatSettings{};
    auto cursor = rows();
    std::unique_ptr<report::Report> r(r206::createRelatorio(nullptr));
    r->setCursor(cursor.get());
    r206::numberProductHeadings(*r, QStringLiteral("ppLabelProduto"));

    auto preview = framework::makeForm<framework::TF_Preview>();
    preview->ppViewer1->setReport(r.get());
    // Maximised by hand: without a window manager the state alone does not size the window.
    preview->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    preview->show();
    wait(500);
    // Without a window manager the window never becomes active, so the page field may not have taken
    // the focus that renders the report.
    if (preview->ppViewer1->pageCount() == 0)
        preview->NumEdit1Enter(preview->NumEdit1);
    wait(300);
    QTextStream out(stdout);
    const auto shoot = [&](int page, int zoomItem, const QString &name) {
        preview->AdrockComboBox1->setCurrentIndex(zoomItem);
        preview->AdrockComboBox1Change(preview->AdrockComboBox1);
        preview->ppViewer1->gotoPage(page);
        wait(300);
        const QString file = folder.filePath(name + QStringLiteral(".png"));
        preview->grab().save(file);
        out << file << QLatin1Char(' ') << preview->ppViewer1->status() << Qt::endl;
    };
    shoot(1, 0, QStringLiteral("preview-page1-width"));
    shoot(1, 1, QStringLiteral("preview-page1-whole"));
    shoot(2, 0, QStringLiteral("preview-page2-width"));
    shoot(2, 1, QStringLiteral("preview-page2-whole"));
    shoot(1, 7, QStringLiteral("preview-page1-100"));
    preview->close();
    return 0;
}
