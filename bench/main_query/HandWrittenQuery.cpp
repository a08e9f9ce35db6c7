/*
 * Builds the text of one SQL query that lists the boxes of a shipment and groups equal ones into
 * report lines. Two SELECTs share their joins and leading columns: one takes lots linked to a
 * tracked reception item, the other lots without such a link. UNION ALL puts them together, and
 * the outer query counts boxes and sums weights. Nothing is executed here, and the columns of both
 * halves must stay in the same order, because a union matches them by position.
 */
#include "HandWrittenQuery.h"

namespace {

// Joins both parts share: shipment, company, orders, items, boxes, products, their lots.
const char sharedJoins[]
    = "    FROM orvel_ven.romaneio r\n"
      "    JOIN orvel_fis.empresa emp ON emp.codigo_empresa = r.codigo_empresa\n"
      "    JOIN orvel_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio\n"
      "    JOIN orvel_fin.cliente cl ON cl.codigo_cliente = p.codigo_cliente\n"
      "    JOIN orvel_ven.item_pedido ip ON ip.sequencial_pedido = p.sequencial_pedido\n"
      "    JOIN orvel_ven.item_pedido_lote il ON il.sequencial_item_pedido = ip.sequencial_item_pedido\n"
      "    JOIN orvel_ven.produto pr ON pr.sequencial_produto = il.sequencial_produto\n"
      "    JOIN orvel_mat.material ma ON ma.codigo_material = pr.codigo_material\n"
      "    JOIN orvel_pcp.lote_entrada l ON l.id_item_pedido_lote = il.id_item_pedido_lote\n";

// Outer joins, because a lot without one of these rows must still appear; the columns taken from
// them are then null and the expressions using them have to cope.
const char optionalJoins[]
    = "    LEFT JOIN orvel_ven.linha linha ON linha.sequencial_linha = pr.sequencial_linha\n"
      "    LEFT JOIN orvel_pcp.item_tabela_pcp it ON it.id_item_tabela_pcp = l.id_item_tabela_pcp\n"
      "    LEFT JOIN orvel_pcp.linha_producao li ON li.id_linha_producao = l.id_linha_producao\n"
      "    LEFT JOIN orvel_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote\n";

// Columns before the traceability code, the same in both parts.
const char headColumns[] = "    '(' || r.codigo_empresa || ') ' || emp.razao_social AS empresa,\n"
                           "    r.sequencial_romaneio,\n"
                           "    CASE WHEN r.carregamento IS NULL THEN '' ELSE printf(' %06d/', r.carregamento) END\n"
                           "      || emp.nome_fantasia || '/SIF' || emp.sif AS numeracao_documento,\n"
                           "    pr.codigo_produto,\n"
                           "    pr.descricao_certificado AS descricao_produto,\n";

// When the linha row is missing, the comparison with 'M' is null and the ELSE branch prints the
// date. The freezing limit is three calendar days after the label: 2024-02-27 gives 2024-03-01.
// Gross weight is the tare plus the net weight.
const char middleColumns[]
    = "    CASE WHEN linha.origem = 'M' THEN 'XXX' ELSE strftime('%d/%m/%Y', l.data_etiqueta) END AS data_desossa,\n"
      "    date(l.data_etiqueta, '+3 days') AS data_final_congelamento,\n"
      "    pr.especie_volume,\n"
      "    l.tara_total + il.peso AS peso_bruto,\n"
      "    il.peso AS peso_liquido,\n";

// Both arguments are SQL expressions spliced into the text, not values. With 42, company 3 and
// 2024-05-17 the result reads "SIF 42 - 03 - 17/05/2024".
QString traceability(const QString &sif, const QString &date)
{
    // Concatenated rather than QString::arg: the printf and strftime formats hold '%'.
    return QStringLiteral("'SIF ' || ") + sif
        + QStringLiteral(" || ' - ' || printf('%02d', emp.codigo_empresa) || ' - ' || strftime('%d/%m/%Y', ") + date
        + QLatin1Char(')');
}

} // namespace

QString handWrittenMainQuery(qint64 company, qint64 shipment)
{
    // The tracked item's production date comes first, the lot's slaughter date second. Part A uses
    // this one expression for production, slaughter, lot and expiry, so those columns always
    // agree.
    const QString production = QStringLiteral("coalesce(ri.data_producao, l.data_abate)");
    // The lot's printed date stands in for an empty or zero (30/12/1899) slaughter date.
    const QString zeroSlaughter
        = QStringLiteral("(l.data_abate IS NULL OR substr(l.data_abate, 1, 10) = '1899-12-30')");
    // Comparing the first ten characters makes the zero date match with or without a time:
    // '1899-12-30 00:00:00' is replaced by the printed date just like a null.
    const QString slaughter
        = QStringLiteral("CASE WHEN %1 THEN l.data_impressa ELSE l.data_abate END").arg(zeroSlaughter);
    // Both values are integers, so they need no quoting. The text ends after a complete condition,
    // which lets part B append a further AND.
    const QString filter
        = QStringLiteral("    WHERE r.codigo_empresa = %1 AND r.sequencial_romaneio = %2\n").arg(company).arg(shipment);

    // Lots with a tracked origin. The inner joins drop a lot whose reception does not have
    // utiliza_rastreabilidade_abate = 1, and part B does not take it either, since its link is not
    // null. Certificate data come from the tracked item first and the reception second. Without an
    // item_tabela_pcp row the number of days is null, and so is the expiry date.
    const QString partA = QStringLiteral("  SELECT\n") + QLatin1String(headColumns) + QStringLiteral("    ")
        + traceability(QStringLiteral("coalesce(ri.sif, f.sif)"), production) + QStringLiteral(" AS rastreabilidade,\n")
        + QLatin1String(middleColumns)
        + QStringLiteral("    coalesce(ri.tipo, rp.tipo_certificado) AS tipo_certificado,\n"
                         "    coalesce(ri.documento, rp.certificado_sanitario) AS certificado_sanitario,\n"
                         "    emp.sif AS estabelecimento_produtor,\n"
                         "    rp.numero_nota_entrada,\n"
                         "    rp.serie,\n")
        + QStringLiteral("    %1 AS data_producao,\n    %1 AS data_abate,\n").arg(production)
        + QStringLiteral("    date(%1, '+' || it.dias_validade || ' days') AS data_validade,\n").arg(production)
        + QStringLiteral("    %1 AS lote,\n").arg(production)
        + QStringLiteral("    ri.id_recepcao_item_rastreado AS id_rastreio_origem,\n"
                         "    ri.id_recepcao_produto AS id_ordem_recebimento\n")
        + QLatin1String(sharedJoins)
        + QStringLiteral(
            "    JOIN orvel_pcp.recepcao_item_rastreado ri ON ri.id_recepcao_item_rastreado = l.id_rastreio_origem\n"
            "    JOIN orvel_ven.recepcao_produto rp ON rp.id_recepcao_produto = ri.id_recepcao_produto\n"
            "                                      AND rp.utiliza_rastreabilidade_abate = 1\n"
            "    LEFT JOIN orvel_mat.fornecedor f ON f.id_entidade = rp.id_entidade\n")
        + QLatin1String(optionalJoins) + filter;

    // Lots without a tracked origin; the IS NULL condition at the end keeps a lot from appearing
    // in both parts. The two NULL columns stand where part A has its identifiers, to keep the
    // positions aligned. Column names are taken from part A, so those left without an alias here
    // need none.
    const QString partB = QStringLiteral("  SELECT\n") + QLatin1String(headColumns) + QStringLiteral("    ")
        + traceability(QStringLiteral("coalesce(it.sif, l.codigo_sif)"), slaughter)
        + QStringLiteral(" AS rastreabilidade,\n") + QLatin1String(middleColumns)
        + QStringLiteral("    rc.tipo_certificado,\n"
                         "    l.certificado_sanitario,\n"
                         "    emp.sif AS estabelecimento_produtor,\n"
                         "    rc.numero_nota_entrada,\n"
                         "    rc.serie,\n")
        + QStringLiteral("    CASE WHEN l.data_producao IS NOT NULL THEN l.data_producao WHEN %1 THEN l.data_impressa "
                         "END AS data_producao,\n")
              .arg(zeroSlaughter)
        + QStringLiteral("    %1 AS data_abate,\n").arg(slaughter)
        + QStringLiteral("    date(CASE WHEN %1 THEN l.data_impressa ELSE l.data_validade END, '+' || pr.dias_validade "
                         "|| ' days') AS data_validade,\n")
              .arg(zeroSlaughter)
        + QStringLiteral("    %1 AS lote,\n").arg(slaughter)
        + QStringLiteral("    NULL AS id_rastreio_origem,\n"
                         "    NULL AS id_ordem_recebimento\n")
        + QLatin1String(sharedJoins)
        + QStringLiteral("    JOIN orvel_ven.recepcao_produto rc ON rc.id_recepcao_produto = l.id_recepcao_origem\n")
        + QLatin1String(optionalJoins) + filter + QStringLiteral("      AND l.id_rastreio_origem IS NULL\n");

    // Every column of the outer query that is neither an aggregate nor a constant; one added there
    // belongs here too. GROUP BY treats nulls as equal, so the rows of part B still group
    // together.
    const QString grouped = QStringLiteral(
        "v.empresa, v.sequencial_romaneio, v.numeracao_documento, v.codigo_produto, v.descricao_produto, "
        "v.rastreabilidade,"
        " v.data_desossa, v.data_final_congelamento, v.especie_volume, v.tipo_certificado, v.certificado_sanitario,"
        " v.estabelecimento_produtor, v.numero_nota_entrada, v.serie, v.data_producao, v.data_abate, v.data_validade,"
        " v.lote, v.id_rastreio_origem, v.id_ordem_recebimento");

    // UNION ALL matters for the counts: two boxes with identical values are two rows, and a plain
    // UNION would merge them. The final arg applies only to the last literal, not to the joined
    // text, where it would take the %06 and %02 of the printf formats for place markers. Lots are
    // ISO text, so DESC puts 2024-05-17 before 2024-05-09.
    return QStringLiteral(
               "SELECT v.empresa, v.sequencial_romaneio, v.numeracao_documento, v.descricao_produto, "
               "v.codigo_produto,\n"
               "       v.rastreabilidade, v.data_desossa, v.data_final_congelamento, v.especie_volume,\n"
               "       count(1) AS quantidade_caixa, sum(v.peso_bruto) AS peso_bruto, sum(v.peso_liquido) AS peso,\n"
               "       v.tipo_certificado, v.certificado_sanitario, 'NA' AS numero_pecas, v.estabelecimento_produtor,\n"
               "       v.numero_nota_entrada, v.serie, v.data_producao, v.data_abate, v.data_validade, v.lote,\n"
               "       v.id_rastreio_origem, v.id_ordem_recebimento\n"
               "FROM (\n")
        + partA + QStringLiteral("  UNION ALL\n") + partB
        + QStringLiteral(") v\nGROUP BY %1\nORDER BY v.sequencial_romaneio, v.codigo_produto, v.lote DESC;\n")
              .arg(grouped);
}
