#include "BenchRows.h"

#include <QDate>

namespace bench {

std::unique_ptr<report::TableCursor> shipmentRows(int rows, int products)
{
    const QStringList columns{QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("CODIGO_PRODUTO"),
        QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("ESTABELECIMENTO_PRODUTOR"), QStringLiteral("LOTE"),
        QStringLiteral("DATA_ABATE"), QStringLiteral("RASTREABILIDADE"), QStringLiteral("DATA_DESOSSA"),
        QStringLiteral("DATA_PRODUCAO"), QStringLiteral("DATA_FINAL_CONGELAMENTO"), QStringLiteral("DATA_VALIDADE"),
        QStringLiteral("NUMERO_PECAS"), QStringLiteral("QUANTIDADE_CAIXA"), QStringLiteral("PESO_BRUTO"),
        QStringLiteral("PESO")};
    std::vector<std::vector<QVariant>> table;
    table.reserve(std::size_t(rows));
    const QDate start(2026, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const int product = int(qint64(i) * products / rows);
        const QDate lot = start.addDays(i % 60);
        const double net = 20 + (i % 97) * 0.125;
        table.push_back({1.0, double(1000 + product),
            QStringLiteral("CORTE BOVINO DESOSSADO CONGELADO %1 - EMBALADO A VACUO").arg(1000 + product),
            double(2500 + product % 7), lot, lot,
            QStringLiteral("BR%1").arg(105000000000LL + i, 13, 10, QLatin1Char('0')),
            lot.addDays(1).toString(QStringLiteral("dd/MM/yyyy")), lot.addDays(1), lot.addDays(3), lot.addDays(365),
            QString::number(4 + i % 9), double(1 + i % 3), net + 0.6, net});
    }
    return std::make_unique<report::TableCursor>(columns, std::move(table));
}

} // namespace bench
