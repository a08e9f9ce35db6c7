#include "R206Queries.h"

#include "platform/db/Query.h"
#include "session/Lookups.h"

#include <cmath>
#include <optional>

namespace r206 {

namespace {
// A company code as a whole number, whatever type the list's column gave it.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) >= 9.2e18)
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
} // namespace

QStringList empresaSql()
{
    return {
        QStringLiteral("select /*PRG# 351*/ codigo_empresa,"),
        QStringLiteral("       '(' || TO_CHAR(codigo_empresa, '09') || ') ' || razao_social razao_social"),
        QStringLiteral("  from orvel_fis.empresa"),
        QStringLiteral(" where ORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1"),
        QStringLiteral(" order by empresa.razao_social"),
    };
}

namespace {
// Columns and joins the two parts share, written once so they cannot drift apart.
QStringList partHead()
{
    return {
        QStringLiteral("         '('||R.CODIGO_EMPRESA||') '||EMP.RAZAO_SOCIAL EMPRESA,"),
        QStringLiteral("         R.SEQUENCIAL_ROMANEIO,"),
        QStringLiteral("         DECODE(R.CARREGAMENTO,NULL,'', TO_CHAR(TO_CHAR(R.CARREGAMENTO,'000000') || '/' )) || "
                       "EMP.NOME_FANTASIA || '/SIF' || EMP.SIF NUMERACAO_DOCUMENTO,"),
        QStringLiteral("         PR.CODIGO_PRODUTO,"),
        QStringLiteral("         PR.DESCRICAO_CERTIFICADO DESCRICAO_PRODUTO,"),
    };
}
QStringList partMiddle()
{
    return {
        QStringLiteral(
            "         DECODE(LINHA.ORIGEM,'M','XXX',TO_CHAR(TRUNC(L.DATA_ETIQUETA),'DD/MM/RRRR')) DATA_DESOSSA,"),
        QStringLiteral("         (trunc(l.data_etiqueta)+3) DATA_FINAL_CONGELAMENTO,"),
        QStringLiteral("         PR.ESPECIE_VOLUME,"),
        QStringLiteral("         (L.TARA_TOTAL + IL.PESO) PESO_BRUTO,"),
        QStringLiteral("         IL.PESO PESO_LIQUIDO,"),
    };
}
QStringList sharedConditions()
{
    return {
        QStringLiteral("     AND R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"),
        QStringLiteral("     AND R.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA"),
        QStringLiteral("     AND IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
        QStringLiteral("     AND P.CODIGO_CLIENTE = CL.CODIGO_CLIENTE"),
        QStringLiteral("     AND IL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral("     AND PR.SEQUENCIAL_PRODUTO = IL.SEQUENCIAL_PRODUTO"),
        QStringLiteral("     AND MA.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"),
        QStringLiteral("     AND IL.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE(+)"),
        QStringLiteral("     AND L.ID_ITEM_TABELA_PCP = IT.ID_ITEM_TABELA_PCP(+)"),
        QStringLiteral("     AND L.ID_LINHA_PRODUCAO = LI.ID_LINHA_PRODUCAO(+)"),
        QStringLiteral("     AND L.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE(+)"),
    };
}

QStringList fromList(const QString &reception)
{
    QStringList from = {
        QStringLiteral("    FROM ORVEL_PCP.PARAMETRO_LOTE PL, ORVEL_VEN.ITEM_PEDIDO_LOTE IL, ORVEL_VEN.PRODUTO PR,"),
        QStringLiteral("         ORVEL_MAT.MATERIAL MA, ORVEL_VEN.ITEM_PEDIDO IP, ORVEL_PCP.LOTE_ENTRADA L,"),
        QStringLiteral("         ORVEL_PCP.ITEM_TABELA_PCP IT, ORVEL_VEN.PEDIDO P, ORVEL_FIN.CLIENTE CL,"),
        QStringLiteral("         ORVEL_VEN.ROMANEIO R, ORVEL_PCP.LINHA_PRODUCAO LI, ORVEL_FIS.EMPRESA EMP,"),
    };
    from << reception;
    return from;
}

// The untraced lots' slaughter date: the printed date when the slaughter date is empty or the zero date.
QString untracedSlaughterDate()
{
    return QStringLiteral("DECODE(TO_CHAR(L.DATA_ABATE, 'DD/MM/YYYY'), '30/12/1899', L.DATA_IMPRESSA, NULL, "
                          "L.DATA_IMPRESSA, L.DATA_ABATE)");
}
// The traced lots' production date: the traced item's, else the lot's slaughter date.
QString tracedProductionDate()
{
    return QStringLiteral("NVL(ri.data_producao,L.DATA_ABATE)");
}
} // namespace

QStringList relatorioEmbarqueSql()
{
    QStringList sql;
    sql << QStringLiteral(
        "SELECT /*PGR#8562*/ V.EMPRESA, V.SEQUENCIAL_ROMANEIO, V.NUMERACAO_DOCUMENTO, V.DESCRICAO_PRODUTO,")
        << QStringLiteral("       V.CODIGO_PRODUTO, V.RASTREABILIDADE, V.DATA_DESOSSA, V.DATA_FINAL_CONGELAMENTO, "
                          "V.ESPECIE_VOLUME,")
        << QStringLiteral("       count(1) QUANTIDADE_CAIXA, sum(V.PESO_BRUTO) PESO_BRUTO, sum(V.PESO_LIQUIDO) PESO,")
        << QStringLiteral(
               "       V.TIPO_CERTIFICADO, V.CERTIFICADO_SANITARIO, 'NA' NUMERO_PECAS, V.ESTABELECIMENTO_PRODUTOR,")
        << QStringLiteral(
               "       V.NUMERO_NOTA_ENTRADA, V.SERIE, V.DATA_PRODUCAO, V.DATA_ABATE, V.DATA_VALIDADE, V.LOTE,")
        << QStringLiteral("       V.ID_RASTREIO_ORIGEM, V.ID_ORDEM_RECEBIMENTO") << QStringLiteral("  FROM (");

    // Traced lots: lots whose origin is a traced reception item of a reception with slaughter traceability.
    sql << QStringLiteral("  SELECT") << partHead()
        << QStringLiteral(
               "         orvel_pcp.pkg_parametros.FORMATA_COD_RASTREABILIDADE(EMP.CODIGO_EMPRESA, nvl(RI.SIF,F.SIF), ")
            + tracedProductionDate() + QStringLiteral(") RASTREABILIDADE,")
        << partMiddle() << QStringLiteral("         nvl(ri.tipo , rp.tipo_certificado ) TIPO_CERTIFICADO,")
        << QStringLiteral("         nvl(ri.documento, rp.certificado_sanitario ) CERTIFICADO_SANITARIO,")
        << QStringLiteral("         EMP.SIF ESTABELECIMENTO_PRODUTOR,")
        << QStringLiteral("         RP.NUMERO_NOTA_ENTRADA NUMERO_NOTA_ENTRADA,")
        << QStringLiteral("         RP.SERIE SERIE,")
        << QStringLiteral("         ") + tracedProductionDate() + QStringLiteral(" DATA_PRODUCAO,")
        << QStringLiteral("         ") + tracedProductionDate() + QStringLiteral(" DATA_ABATE,")
        << QStringLiteral("         ") + tracedProductionDate() + QStringLiteral(" + it.dias_validade DATA_VALIDADE,")
        << QStringLiteral("         ") + tracedProductionDate() + QStringLiteral(" LOTE,")
        << QStringLiteral("         ri.id_recepcao_item_rastreado ID_RASTREIO_ORIGEM,")
        << QStringLiteral("         ri.id_recepcao_produto ID_ORDEM_RECEBIMENTO")
        << fromList(QStringLiteral("         ORVEL_VEN.RECEPCAO_PRODUTO RP, ORVEL_PCP.RECEPCAO_ITEM_RASTREADO RI, "
                                   "ORVEL_VEN.LINHA LINHA, ORVEL_MAT.FORNECEDOR F"))
        << QStringLiteral("   WHERE F.ID_ENTIDADE(+) = RP.ID_ENTIDADE")
        << QStringLiteral("     AND LINHA.SEQUENCIAL_LINHA(+) = PR.SEQUENCIAL_LINHA") << sharedConditions()
        << QStringLiteral("     AND RI.ID_RECEPCAO_ITEM_RASTREADO = L.ID_RASTREIO_ORIGEM")
        << QStringLiteral("     AND RI.ID_RECEPCAO_PRODUTO = RP.ID_RECEPCAO_PRODUTO")
        << QStringLiteral("     AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA")
        << QStringLiteral("     AND RP.UTILIZA_RASTREABILIDADE_ABATE = 1")
        << QStringLiteral("     AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");

    // Untraced lots: lots without a traced origin.
    sql << QStringLiteral("  UNION ALL") << QStringLiteral("  SELECT") << partHead()
        << QStringLiteral("         orvel_pcp.pkg_parametros.FORMATA_COD_RASTREABILIDADE(EMP.CODIGO_EMPRESA, "
                          "DECODE(IT.SIF,NULL,L.CODIGO_SIF, IT.SIF), ")
            + untracedSlaughterDate() + QStringLiteral(") RASTREABILIDADE,")
        << partMiddle() << QStringLiteral("         RC.TIPO_CERTIFICADO TIPO_CERTIFICADO,")
        << QStringLiteral("         L.CERTIFICADO_SANITARIO CERTIFICADO_SANITARIO,")
        << QStringLiteral("         EMP.SIF ESTABELECIMENTO_PRODUTOR,")
        << QStringLiteral("         RC.NUMERO_NOTA_ENTRADA NUMERO_NOTA_ENTRADA,")
        << QStringLiteral("         RC.SERIE SERIE,")
        << QStringLiteral("         NVL(L.DATA_PRODUCAO,(DECODE(TO_CHAR(L.DATA_ABATE, 'DD/MM/YYYY'), '30/12/1899', "
                          "L.DATA_IMPRESSA, NULL, L.DATA_IMPRESSA, L.DATA_PRODUCAO))) DATA_PRODUCAO,")
        << QStringLiteral("         ") + untracedSlaughterDate() + QStringLiteral(" DATA_ABATE,")
        << QStringLiteral("         DECODE(TO_CHAR(L.DATA_ABATE, 'DD/MM/YYYY'), '30/12/1899', L.DATA_IMPRESSA, NULL, "
                          "L.DATA_IMPRESSA, L.DATA_VALIDADE) + pr.dias_validade DATA_VALIDADE,")
        << QStringLiteral("         ") + untracedSlaughterDate() + QStringLiteral(" LOTE,")
        << QStringLiteral("         NULL ID_RASTREIO_ORIGEM,") << QStringLiteral("         NULL ID_ORDEM_RECEBIMENTO")
        << fromList(QStringLiteral("         ORVEL_VEN.RECEPCAO_PRODUTO RC, ORVEL_VEN.LINHA LINHA"))
        << QStringLiteral("   WHERE LINHA.SEQUENCIAL_LINHA(+) = PR.SEQUENCIAL_LINHA") << sharedConditions()
        << QStringLiteral("     AND L.ID_RECEPCAO_ORIGEM = RC.ID_RECEPCAO_PRODUTO")
        << QStringLiteral("     AND L.ID_RASTREIO_ORIGEM is null")
        << QStringLiteral("     AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA")
        << QStringLiteral("     AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");

    sql << QStringLiteral("  ) V")
        << QStringLiteral(" GROUP BY V.EMPRESA, V.SEQUENCIAL_ROMANEIO, V.NUMERACAO_DOCUMENTO, V.CODIGO_PRODUTO, "
                          "V.DESCRICAO_PRODUTO,")
        << QStringLiteral("          V.RASTREABILIDADE, V.DATA_DESOSSA, V.DATA_FINAL_CONGELAMENTO, V.ESPECIE_VOLUME, "
                          "V.TIPO_CERTIFICADO,")
        << QStringLiteral("          V.CERTIFICADO_SANITARIO, V.ESTABELECIMENTO_PRODUTOR, V.NUMERO_NOTA_ENTRADA, "
                          "V.SERIE, V.DATA_PRODUCAO,")
        << QStringLiteral(
               "          V.DATA_ABATE, V.DATA_VALIDADE, V.LOTE, V.ID_RASTREIO_ORIGEM, V.ID_ORDEM_RECEBIMENTO")
        << QStringLiteral(" ORDER BY V.SEQUENCIAL_ROMANEIO, V.CODIGO_PRODUTO, V.LOTE DESC");
    return sql;
}

QStringList relatorioEmbarqueColumns()
{
    return {QStringLiteral("EMPRESA"), QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("NUMERACAO_DOCUMENTO"),
        QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("RASTREABILIDADE"),
        QStringLiteral("DATA_DESOSSA"), QStringLiteral("DATA_FINAL_CONGELAMENTO"), QStringLiteral("ESPECIE_VOLUME"),
        QStringLiteral("QUANTIDADE_CAIXA"), QStringLiteral("PESO_BRUTO"), QStringLiteral("PESO"),
        QStringLiteral("TIPO_CERTIFICADO"), QStringLiteral("CERTIFICADO_SANITARIO"), QStringLiteral("NUMERO_PECAS"),
        QStringLiteral("ESTABELECIMENTO_PRODUTOR"), QStringLiteral("NUMERO_NOTA_ENTRADA"), QStringLiteral("SERIE"),
        QStringLiteral("DATA_PRODUCAO"), QStringLiteral("DATA_ABATE"), QStringLiteral("DATA_VALIDADE"),
        QStringLiteral("LOTE"), QStringLiteral("ID_RASTREIO_ORIGEM"), QStringLiteral("ID_ORDEM_RECEBIMENTO")};
}

QString romaneioSearchSql(const QString &dateText, const QVariant &empresa)
{
    const std::optional<qint64> code = wholeNumber(empresa);
    const QString empresaText = code ? QString::number(*code) : QStringLiteral("NULL");
    QString literal = dateText;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\", re.nome "
                          "\"Região de Venda\" from orvel_ven.romaneio r, orvel_fin.regiao_venda re where "
                          "r.sequencial_regiao_venda = re.sequencial_regiao_venda   and r.data_saida = ")
        + QLatin1Char('\'') + literal + QLatin1Char('\'') + QStringLiteral("  and r.codigo_empresa = ") + empresaText;
}

QVariant regiaoRomaneio(double romaneio)
{
    return session::GetValorCampo(QStringLiteral("orvel_ven.romaneio ro, orvel_fin.regiao_venda rv"),
        QStringLiteral("rv.nome"), QStringLiteral("ro.sequencial_romaneio"),
        QStringLiteral("rv.sequencial_regiao_venda = ro.sequencial_regiao_venda"), romaneio);
}

void openRelatorioEmbarque(db::Query &query, double empresa, double romaneio)
{
    query.close();
    query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
    query.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    query.open();
}

} // namespace r206
