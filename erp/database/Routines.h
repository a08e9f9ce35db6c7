#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;

namespace db::sqlite {
struct OracleSession;
}

namespace erp {

// An accounting inconsistency gathered by the session, waiting to be written by grava_inconsistencia.
struct AccountingInconsistency
{
    QVariant companyCode;
    QString date; // ISO-8601
    QVariant key;
    QString kind;
    QString document;
    QString description;
};

// What the ERP's packages keep per database session.
struct RoutineSession
{
    QString user;            // upper case, as the login named it
    QVariant currentCompany; // ORVEL.PKG_ORVEL's company; null until SET_EMPRESA
    bool roleEnabled = false;
    std::vector<AccountingInconsistency> inconsistencies;
};

// Registers the development implementations of the ERP's routines with the embedded driver's
// catalog, under their full dotted names in lower case (called quoted, e.g.
// "orvel.permissao_empresa"(1)); the driver adds them to every connection:
//
//   orvel.permissao_empresa(empresa)            1 when orvel.usuario_empresa lets the user see it, else 0
//   orvel_pcp.pkg_parametros.formata_cod_rastreabilidade(empresa, sif, data)
//                                               'SIF <sif> - <empresa, 2 digits> - <dd/mm/yyyy>', e.g.
//                                               'SIF 1532 - 01 - 05/12/2026'; null when any argument
//                                               is null
//   orvel.pkg_erro.mensagem_erro(texto)         wording from orvel.mensagem_erro (see below), else texto
//   orvel.pkg_orvel.get_empresa()               the session's company, null before set_empresa
//   orvel.pkg_orvel.set_empresa(empresa)        procedure
//   orvel.set_nls_parameters()                  procedure: NLS date format DD/MM/YYYY
//   orvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia()
//                                               procedure: writes the gathered list (kept) into
//                                               orvel_fis.inconsistencia_contabilizacao
//   orvel_fis.pkg_inconsistencia_contabil.zera_inconsistencia()     procedure: empties the list
//   orvel_fis.pkg_inconsistencia_contabil.adiciona_inconsistencia(empresa, data, chave, especie,
//                                               documento, descricao)   procedure: gathers one
//   orvel_fis.pkg_inconsistencia_contabil.teste_ctb_online([descricao])
//                                               gathers one for the session's company and raises
//                                               ORA-20999 with CTB_ONLINE in its text
//   sys.set_role(role, senha)                   procedure behind SET ROLE: checks the password
//                                               against orvel.credencial; ORA-01979 on mismatch,
//                                               ORA-01924 for an unknown role
//
// Wording lookup: the codes found in the raised text are tried in this order, the first with a row
// in orvel.mensagem_erro winning: the ERP's own codes (LETTERS-digits, e.g. ORV-0042), then ORA codes
// other than ORA-20000..20999, then those (the generic wrappers of application errors). Wordings
// may span several lines.
//
// Procedures return null. Errors are raised as Oracle does ("ORA-nnnnn: ..."). Called once per
// process, before the first connection.
void registerRoutines();

// Gives a new connection's session the routines' state for the logged-in `user` (upper case).
void startRoutineSession(db::sqlite::OracleSession &session, const QString &user);

} // namespace erp
