#include "Schema.h"

#include "PlannerStatistics.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"
#include "SessionTable.h"

namespace erp {

namespace {

// Types as the ERP declares them: NUMBER (numeric affinity), DATE (ISO-8601 text, 'YYYY-MM-DD' or
// 'YYYY-MM-DD HH:MM:SS'), VARCHAR2 (text). Only keys are NOT NULL, so fixtures may name just the
// columns they care about. SQLite cannot enforce keys across attached files, so references between
// tables are documented by the indexes that serve the joins rather than by foreign keys.
struct SchemaDdl
{
    const char *schema;
    const char *ddl; // "$S." stands for the schema's qualifier
};

const SchemaDdl schemaDdl[] = {
    {"orvel", R"sql(
-- Parameters the host leaves for a plug-in, one row per parameter.
CREATE TABLE $S.orvel_session (
  name     VARCHAR2(100),
  c_value  VARCHAR2(4000),
  n_value  NUMBER
);
CREATE INDEX $S.orvel_session_name ON orvel_session (name);

-- Companies each database user may see.
CREATE TABLE $S.usuario_empresa (
  usuario         VARCHAR2(30) NOT NULL,
  codigo_empresa  NUMBER(4)    NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);

-- User wording of database errors, by error code (ORA-nnnnn or the ERP's own codes such as ORV-0001).
CREATE TABLE $S.mensagem_erro (
  codigo_erro  VARCHAR2(30) NOT NULL PRIMARY KEY,
  mensagem     VARCHAR2(4000)
);

-- What the database keeps to check passwords: salted PBKDF2 digests, never the passwords.
CREATE TABLE $S.credencial (
  tipo       VARCHAR2(10)  NOT NULL CHECK (tipo IN ('ROLE', 'USUARIO')),
  nome       VARCHAR2(30)  NOT NULL,
  algoritmo  VARCHAR2(30)  NOT NULL,
  iteracoes  NUMBER(10)    NOT NULL,
  sal        VARCHAR2(64)  NOT NULL,
  hash       VARCHAR2(128) NOT NULL,
  PRIMARY KEY (tipo, nome)
);
)sql"},
    {"orvel_fis", R"sql(
CREATE TABLE $S.empresa (
  codigo_empresa  NUMBER(4) NOT NULL PRIMARY KEY,
  razao_social    VARCHAR2(60),
  nome_fantasia   VARCHAR2(40),
  sif             NUMBER(6),
  cnpj            VARCHAR2(18),
  cidade          VARCHAR2(40),
  uf              VARCHAR2(2)
);

-- A global temporary table in the ERP: each session sees only its own rows (SessionTable.h).
CREATE VIRTUAL TABLE $S.inconsistencia_contabilizacao USING sessao_temporaria (
  codigo_empresa  NUMBER(4),
  data            DATE,
  chave           NUMBER(12),
  especie         VARCHAR2(30),
  documento       VARCHAR2(30),
  descricao_erro  VARCHAR2(4000)
);
)sql"},
    {"orvel_ven", R"sql(
CREATE TABLE $S.romaneio (
  sequencial_romaneio      NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa           NUMBER(4),
  data                     DATE,
  data_saida               DATE,
  sequencial_regiao_venda  NUMBER(6),
  carregamento             NUMBER(6),
  placa_veiculo            VARCHAR2(8),
  observacao               VARCHAR2(200)
);
CREATE INDEX $S.romaneio_empresa_saida ON romaneio (codigo_empresa, data_saida);

CREATE TABLE $S.pedido (
  sequencial_pedido    NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa       NUMBER(4),
  codigo_cliente       NUMBER(8),
  sequencial_romaneio  NUMBER(10),
  data_pedido          DATE
);
CREATE INDEX $S.pedido_romaneio ON pedido (sequencial_romaneio);

CREATE TABLE $S.item_pedido (
  sequencial_item_pedido  NUMBER(12) NOT NULL PRIMARY KEY,
  sequencial_pedido       NUMBER(10),
  sequencial_produto      NUMBER(8),
  quantidade              NUMBER(12,3)
);
CREATE INDEX $S.item_pedido_pedido ON item_pedido (sequencial_pedido);

-- One box of an order item.
CREATE TABLE $S.item_pedido_lote (
  id_item_pedido_lote     NUMBER(14) NOT NULL PRIMARY KEY,
  sequencial_item_pedido  NUMBER(12),
  sequencial_produto      NUMBER(8),
  peso                    NUMBER(12,3)
);
CREATE INDEX $S.item_pedido_lote_item ON item_pedido_lote (sequencial_item_pedido);

CREATE TABLE $S.produto (
  sequencial_produto     NUMBER(8) NOT NULL PRIMARY KEY,
  codigo_produto         NUMBER(8),
  descricao              VARCHAR2(80),
  descricao_certificado  VARCHAR2(120),
  especie_volume         VARCHAR2(20),
  sequencial_linha       NUMBER(6),
  codigo_material        NUMBER(8),
  dias_validade          NUMBER(5)
);
CREATE INDEX $S.produto_codigo ON produto (codigo_produto);

-- Product lines; origem 'M' marks offal, which has no boning date.
CREATE TABLE $S.linha (
  sequencial_linha  NUMBER(6) NOT NULL PRIMARY KEY,
  descricao         VARCHAR2(60),
  origem            VARCHAR2(1)
);

CREATE TABLE $S.recepcao_produto (
  id_recepcao_produto            NUMBER(12) NOT NULL PRIMARY KEY,
  codigo_empresa                 NUMBER(4),
  id_entidade                    NUMBER(10),
  data_recepcao                  DATE,
  utiliza_rastreabilidade_abate  NUMBER(1) DEFAULT 0,
  tipo_certificado               VARCHAR2(20),
  certificado_sanitario          VARCHAR2(25),
  numero_nota_entrada            NUMBER(10),
  serie                          VARCHAR2(3)
);
)sql"},
    {"orvel_pcp", R"sql(
CREATE TABLE $S.parametro_lote (
  id_parametro_lote  NUMBER(8) NOT NULL PRIMARY KEY,
  descricao          VARCHAR2(60)
);

-- The labelled lot of one box (one row per order-item box).
CREATE TABLE $S.lote_entrada (
  id_lote_entrada        NUMBER(14) NOT NULL PRIMARY KEY,
  id_item_pedido_lote    NUMBER(14),
  id_item_tabela_pcp     NUMBER(10),
  id_linha_producao      NUMBER(6),
  id_parametro_lote      NUMBER(8),
  id_rastreio_origem     NUMBER(12),
  id_recepcao_origem     NUMBER(12),
  data_etiqueta          DATE,
  data_abate             DATE,
  data_impressa          DATE,
  data_producao          DATE,
  data_validade          DATE,
  tara_total             NUMBER(10,3) DEFAULT 0,
  codigo_sif             NUMBER(6),
  certificado_sanitario  VARCHAR2(25)
);
CREATE INDEX $S.lote_entrada_item_pedido_lote ON lote_entrada (id_item_pedido_lote);
-- No index on id_rastreio_origem: nothing looks lots up by their traced item, and such an index
-- (even one of the traced lots only) lets the planner start the report from every lot of the
-- database ("id_rastreio_origem IS NULL", or a walk of the index) instead of from the shipment.

CREATE TABLE $S.item_tabela_pcp (
  id_item_tabela_pcp  NUMBER(10) NOT NULL PRIMARY KEY,
  descricao           VARCHAR2(80),
  sif                 NUMBER(6),
  dias_validade       NUMBER(5)
);

CREATE TABLE $S.linha_producao (
  id_linha_producao  NUMBER(6) NOT NULL PRIMARY KEY,
  descricao          VARCHAR2(60)
);

-- Items of a reception traced back to the slaughter.
CREATE TABLE $S.recepcao_item_rastreado (
  id_recepcao_item_rastreado  NUMBER(12) NOT NULL PRIMARY KEY,
  id_recepcao_produto         NUMBER(12),
  sif                         NUMBER(6),
  data_producao               DATE,
  tipo                        VARCHAR2(20),
  documento                   VARCHAR2(25)
);
CREATE INDEX $S.recepcao_item_rastreado_recepcao ON recepcao_item_rastreado (id_recepcao_produto);
)sql"},
    {"orvel_mat", R"sql(
CREATE TABLE $S.material (
  codigo_material  NUMBER(8) NOT NULL PRIMARY KEY,
  descricao        VARCHAR2(80),
  unidade          VARCHAR2(3)
);

CREATE TABLE $S.fornecedor (
  id_entidade   NUMBER(10) NOT NULL PRIMARY KEY,
  razao_social  VARCHAR2(60),
  sif           NUMBER(6),
  cnpj          VARCHAR2(18)
);
)sql"},
    {"orvel_fin", R"sql(
CREATE TABLE $S.cliente (
  codigo_cliente  NUMBER(8) NOT NULL PRIMARY KEY,
  razao_social    VARCHAR2(60),
  cidade          VARCHAR2(40),
  uf              VARCHAR2(2)
);

CREATE TABLE $S.regiao_venda (
  sequencial_regiao_venda  NUMBER(6) NOT NULL PRIMARY KEY,
  nome                     VARCHAR2(40)
);
)sql"},
};

} // namespace

const QStringList &schemaNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const SchemaDdl &entry : schemaDdl)
            list << QString::fromLatin1(entry.schema);
        return list;
    }();
    return names;
}

void createSchema(sqlite3 *db)
{
    registerSessionTables(db);
    for (const SchemaDdl &entry : schemaDdl) {
        const QString schema = QString::fromLatin1(entry.schema);
        QString ddl = QString::fromUtf8(entry.ddl);
        ddl.replace(QStringLiteral("$S."), schema + QLatin1Char('.'));
        db::sqlite::exec(db, ddl);
    }
    writePlannerStatistics(db);
}

namespace {

// Folders made with an index on the lots' traced item: it goes (see the lots' table).
void dropTracedLotIndex(sqlite3 *db)
{
    if (!db::sqlite::hasSchema(db, QStringLiteral("orvel_pcp")))
        return;
    if (db::sqlite::scalar(db,
            QStringLiteral("SELECT count(*) FROM orvel_pcp.sqlite_master WHERE type = 'index' "
                           "AND name = 'lote_entrada_rastreio'"))
            .toLongLong()
        > 0)
        db::sqlite::exec(db, QStringLiteral("DROP INDEX orvel_pcp.lote_entrada_rastreio"));
}

void upgradeSessionTable(sqlite3 *db)
{
    if (!db::sqlite::hasSchema(db, QStringLiteral("orvel_fis")))
        return;
    const QString table = QStringLiteral("inconsistencia_contabilizacao");
    const QString sql = db::sqlite::scalar(db,
        QStringLiteral("SELECT sql FROM orvel_fis.sqlite_master WHERE type = 'table' AND name = '%1'").arg(table))
                            .toString();
    if (sql.isEmpty() || sql.contains(QLatin1String("VIRTUAL"), Qt::CaseInsensitive))
        return;
    // A folder made when the table was shared by every session: its rows were transient anyway.
    const QString ddl = QString::fromUtf8(schemaDdl[1].ddl);
    const qsizetype from = ddl.indexOf(QStringLiteral("CREATE VIRTUAL TABLE $S.") + table);
    const qsizetype to = ddl.indexOf(QStringLiteral(");"), from) + 2;
    QString create = ddl.mid(from, to - from);
    create.replace(QStringLiteral("$S."), QStringLiteral("orvel_fis."));
    db::sqlite::exec(db, QStringLiteral("BEGIN IMMEDIATE; DROP TABLE orvel_fis.%1; %2 COMMIT;").arg(table, create));
}

} // namespace

void upgradeSchema(sqlite3 *db)
{
    upgradeSessionTable(db);
    dropTracedLotIndex(db);
    if (plannerStatisticsNeedWriting(db))
        writePlannerStatistics(db);
}

} // namespace erp
