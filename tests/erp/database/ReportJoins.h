#pragma once

#include <QString>

enum class Lots { Traced, Untraced };

// The joins and filters of the shipment traceability report's two branches (traced and untraced
// lots), counting the boxes each branch reaches for the parameters :empresa and :romaneio (in that order of appearance). Mandatory
// joins only: the optional tables of the report never remove a row. Written with comma joins,
// which both SQLite and the Oracle dialect read.
inline QString reportBoxCount(Lots lots)
{
    const QString common = QStringLiteral(
        "SELECT count(*) FROM orvel_ven.romaneio r, orvel_fis.empresa emp, orvel_ven.pedido p, orvel_fin.cliente cl,"
        " orvel_ven.item_pedido ip, orvel_ven.item_pedido_lote il, orvel_ven.produto pr, orvel_mat.material ma,"
        " orvel_pcp.lote_entrada l, %1"
        " WHERE r.codigo_empresa = :empresa AND r.sequencial_romaneio = :romaneio"
        " AND r.codigo_empresa = emp.codigo_empresa AND r.sequencial_romaneio = p.sequencial_romaneio"
        " AND p.codigo_cliente = cl.codigo_cliente AND ip.sequencial_pedido = p.sequencial_pedido"
        " AND il.sequencial_item_pedido = ip.sequencial_item_pedido AND pr.sequencial_produto = il.sequencial_produto"
        " AND ma.codigo_material = pr.codigo_material AND il.id_item_pedido_lote = l.id_item_pedido_lote AND %2");
    if (lots == Lots::Traced)
        return common.arg(QStringLiteral("orvel_pcp.recepcao_item_rastreado ri, orvel_ven.recepcao_produto rp"),
                          QStringLiteral("ri.id_recepcao_item_rastreado = l.id_rastreio_origem"
                                         " AND ri.id_recepcao_produto = rp.id_recepcao_produto"
                                         " AND rp.utiliza_rastreabilidade_abate = 1"));
    return common.arg(QStringLiteral("orvel_ven.recepcao_produto rc"),
                      QStringLiteral("l.id_recepcao_origem = rc.id_recepcao_produto AND l.id_rastreio_origem IS NULL"));
}
