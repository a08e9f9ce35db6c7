#include "Routines.h"

#include "Secrets.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Catalog.h"
#include "platform/db/sqlite/FunctionValues.h"
#include "platform/db/sqlite/OracleSession.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace erp {

namespace {

using db::sqlite::isNull;
using db::sqlite::numberOf;
using db::sqlite::resultError;
using db::sqlite::resultText;
using db::sqlite::resultVariant;
using db::sqlite::stringOf;

struct RoutineContext
{
    db::sqlite::OracleSession *session;
    RoutineSession *state;
    sqlite3 *db;
};

// The driver hands every routine its connection's session.
RoutineContext contextOf(sqlite3_context *ctx)
{
    auto *session = static_cast<db::sqlite::OracleSession *>(sqlite3_user_data(ctx));
    if (!session->routineState.has_value())
        session->routineState.emplace<RoutineSession>();
    return {session, std::any_cast<RoutineSession>(&session->routineState), sqlite3_context_db_handle(ctx)};
}

// Whole numbers as integers, so codes print without a decimal part.
QVariant numericValue(double number)
{
    if (std::abs(number) < 9.0e15 && number == double(qint64(number)))
        return qint64(number);
    return number;
}

// Dates travel as ISO-8601 text, with or without a time of day.
std::optional<QDate> dateOf(sqlite3_value *value)
{
    const QString text = stringOf(value).trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QDateTime sessionNow(const RoutineContext &context)
{
    return QDateTime::currentDateTime().addSecs(context.session ? context.session->clockOffsetSeconds : 0);
}

template <typename Body> void guarded(sqlite3_context *ctx, Body &&body)
{
    try {
        body();
    } catch (const db::DatabaseError &error) {
        resultError(ctx, error.message());
    } catch (const std::exception &error) {
        resultError(ctx, QStringLiteral("ORA-06500: PL/SQL: storage error (%1)").arg(QString::fromUtf8(error.what())));
    }
}

void permissaoEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const RoutineContext &context = contextOf(ctx);
        const std::optional<double> company = numberOf(argv[0]);
        if (!company) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        db::sqlite::Statement select(context.db,
            QStringLiteral("SELECT 1 FROM orvel.usuario_empresa "
                           "WHERE usuario = ?1 AND codigo_empresa = ?2"));
        select.bind(1, context.state->user).bind(2, *company);
        sqlite3_result_int(ctx, select.step() ? 1 : 0);
    });
}

// Whole number held by a value, when it holds one exactly.
std::optional<qint64> wholeNumberOf(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_INTEGER)
        return sqlite3_value_int64(value);
    if (sqlite3_value_type(value) == SQLITE_FLOAT) {
        const double number = sqlite3_value_double(value);
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return qint64(number);
    }
    return std::nullopt;
}

// The usual case (numbers and a stored ISO date) without Qt: this runs once per box of a report.
bool formataFast(sqlite3_context *ctx, sqlite3_value **argv)
{
    const std::optional<qint64> company = wholeNumberOf(argv[0]);
    const std::optional<qint64> sif = wholeNumberOf(argv[1]);
    if (!company || !sif || *company < 0 || sqlite3_value_type(argv[2]) != SQLITE_TEXT)
        return false;
    const char *date = reinterpret_cast<const char *>(sqlite3_value_text(argv[2]));
    const int length = sqlite3_value_bytes(argv[2]);
    const auto digits = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            if (i >= length || date[i] < '0' || date[i] > '9')
                return false;
        return true;
    };
    if (!(length == 10 || (length > 10 && date[10] == ' ')) || !digits(0, 4) || date[4] != '-' || !digits(5, 2)
        || date[7] != '-' || !digits(8, 2))
        return false;
    char buffer[96];
    const int written = std::snprintf(buffer, sizeof buffer, "SIF %lld - %02lld - %.2s/%.2s/%.4s",
        static_cast<long long>(*sif), static_cast<long long>(*company), date + 8, date + 5, date);
    if (written <= 0 || written >= int(sizeof buffer))
        return false;
    sqlite3_result_text(ctx, buffer, written, SQLITE_TRANSIENT);
    return true;
}

void formataCodRastreabilidade(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (formataFast(ctx, argv))
        return;
    const std::optional<double> company = numberOf(argv[0]);
    if (!company) {
        resultError(ctx, QStringLiteral("ORA-06502: PL/SQL: numeric or value error: character to number conversion error"));
        return;
    }
    const std::optional<QDate> date = dateOf(argv[2]);
    if (!date) {
        resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
        return;
    }
    const std::optional<double> sifNumber = numberOf(argv[1]);
    const QString sif = sifNumber ? numericValue(*sifNumber).toString() : stringOf(argv[1]).trimmed();
    const QVariant companyCode = numericValue(*company);
    const QString companyText = companyCode.typeId() == QMetaType::LongLong
        ? QStringLiteral("%1").arg(companyCode.toLongLong(), 2, 10, QLatin1Char('0'))
        : companyCode.toString();
    resultText(
        ctx, QStringLiteral("SIF %1 - %2 - %3").arg(sif, companyText, date->toString(QStringLiteral("dd/MM/yyyy"))));
}

// Codes in the order they are tried: the ERP's own, then Oracle's, then the application-error range.
QStringList errorCodesByPreference(const QString &text)
{
    static const QRegularExpression codePattern(QStringLiteral("\\b([A-Z][A-Z0-9_]*-[0-9]+)\\b"));
    QStringList own, oracle, wrappers;
    for (const QRegularExpressionMatch &match : codePattern.globalMatch(text)) {
        const QString code = match.captured(1);
        if (code.startsWith(QLatin1String("ORA-"))) {
            const int number = QStringView(code).mid(4).toInt();
            (number >= 20000 && number <= 20999 ? wrappers : oracle).append(code);
        } else {
            own.append(code);
        }
    }
    return own + oracle + wrappers;
}

void mensagemErro(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        const QString raised = stringOf(argv[0]);
        db::sqlite::Statement select(
            contextOf(ctx).db, QStringLiteral("SELECT mensagem FROM orvel.mensagem_erro WHERE codigo_erro = ?1"));
        for (const QString &code : errorCodesByPreference(raised)) {
            select.bind(1, code);
            if (select.step() && !select.isNull(0)) {
                resultText(ctx, select.text(0));
                return;
            }
            select.reset();
        }
        resultText(ctx, raised);
    });
}

void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultVariant(ctx, contextOf(ctx).state->currentCompany);
}

void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    RoutineSession &state = *contextOf(ctx).state;
    if (isNull(argv[0])) {
        state.currentCompany = QVariant();
    } else if (const std::optional<double> company = numberOf(argv[0])) {
        state.currentCompany = numericValue(*company);
    } else {
        resultError(ctx, QStringLiteral("ORA-06502: PL/SQL: numeric or value error: character to number conversion error"));
        return;
    }
    sqlite3_result_null(ctx);
}

void setNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    if (db::sqlite::OracleSession *session = contextOf(ctx).session)
        session->nlsDateFormat = QStringLiteral("DD/MM/YYYY");
    sqlite3_result_null(ctx);
}

void gravaInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    guarded(ctx, [&] {
        const RoutineContext &context = contextOf(ctx);
        db::sqlite::Statement insert(context.db,
            QStringLiteral("INSERT INTO orvel_fis.inconsistencia_contabilizacao "
                           "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        for (const AccountingInconsistency &item : context.state->inconsistencies) {
            insert.bind(1, item.companyCode)
                .bind(2, item.date.isEmpty() ? QVariant() : QVariant(item.date))
                .bind(3, item.key)
                .bind(4, item.kind)
                .bind(5, item.document)
                .bind(6, item.description);
            insert.run();
        }
        sqlite3_result_null(ctx);
    });
}

void zeraInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    contextOf(ctx).state->inconsistencies.clear();
    sqlite3_result_null(ctx);
}

QVariant optionalNumber(sqlite3_value *value)
{
    if (const std::optional<double> number = numberOf(value))
        return numericValue(*number);
    return {};
}

void adicionaInconsistencia(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const RoutineContext &context = contextOf(ctx);
    AccountingInconsistency item;
    item.companyCode = optionalNumber(argv[0]);
    if (isNull(argv[1])) {
        item.date = sessionNow(context).date().toString(Qt::ISODate);
    } else if (const std::optional<QDate> date = dateOf(argv[1])) {
        item.date = date->toString(Qt::ISODate);
    } else {
        resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
        return;
    }
    item.key = optionalNumber(argv[2]);
    item.kind = stringOf(argv[3]);
    item.document = stringOf(argv[4]);
    item.description = stringOf(argv[5]);
    context.state->inconsistencies.push_back(std::move(item));
    sqlite3_result_null(ctx);
}

// Development aid: lets the accounting path of the error handling be exercised on demand.
void testeCtbOnline(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const RoutineContext &context = contextOf(ctx);
    RoutineSession &state = *context.state;
    AccountingInconsistency item;
    item.companyCode = state.currentCompany;
    item.date = sessionNow(context).date().toString(Qt::ISODate);
    item.key = qint64(state.inconsistencies.size() + 1);
    item.kind = QStringLiteral("NF-e Saída");
    item.document = QStringLiteral("%1/1").arg(item.key.toLongLong(), 6, 10, QLatin1Char('0'));
    item.description = argc > 0 && !isNull(argv[0])
        ? stringOf(argv[0])
        : QStringLiteral("Conta contábil não parametrizada para o evento de faturamento "
                         "(CFOP 5101) na contabilização online.");
    state.inconsistencies.push_back(std::move(item));
    resultError(ctx, QStringLiteral("ORA-20999: CTB_ONLINE - Inconsistências encontradas na contabilização online."));
}

void setRole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const RoutineContext &context = contextOf(ctx);
        const QString role = stringOf(argv[0]).trimmed().toUpper();
        // The password is never part of any message.
        const std::optional<bool> matches = checkCredential(context.db, QStringLiteral("ROLE"), role, stringOf(argv[1]));
        if (!matches) {
            resultError(ctx, QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(role));
            return;
        }
        if (!*matches) {
            resultError(ctx, QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
            return;
        }
        context.state->roleEnabled = true;
        sqlite3_result_null(ctx);
    });
}

using db::FieldType;
using db::sqlite::RoutineKind;

// Oracle NUMBER comes back as a float field, as it does through the Oracle driver.
constexpr db::sqlite::Routine routines[] = {
    {"orvel.permissao_empresa", 1, RoutineKind::SessionBound, FieldType::Float, permissaoEmpresa},
    {"orvel_pcp.pkg_parametros.formata_cod_rastreabilidade", 3, RoutineKind::Pure, FieldType::Text,
        formataCodRastreabilidade},
    {"orvel.pkg_erro.mensagem_erro", 1, RoutineKind::SessionBound, FieldType::Text, mensagemErro},
    {"orvel.pkg_orvel.get_empresa", 0, RoutineKind::SessionBound, FieldType::Float, getEmpresa},
    {"orvel.pkg_orvel.set_empresa", 1, RoutineKind::Procedure, FieldType::Unknown, setEmpresa},
    {"orvel.set_nls_parameters", 0, RoutineKind::Procedure, FieldType::Unknown, setNlsParameters},
    {"orvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia", 0, RoutineKind::Procedure,
        FieldType::Unknown, gravaInconsistencia},
    {"orvel_fis.pkg_inconsistencia_contabil.zera_inconsistencia", 0, RoutineKind::Procedure,
        FieldType::Unknown, zeraInconsistencia},
    {"orvel_fis.pkg_inconsistencia_contabil.adiciona_inconsistencia", 6, RoutineKind::Procedure,
        FieldType::Unknown, adicionaInconsistencia},
    {"orvel_fis.pkg_inconsistencia_contabil.teste_ctb_online", 0, RoutineKind::Procedure,
        FieldType::Unknown, testeCtbOnline},
    {"orvel_fis.pkg_inconsistencia_contabil.teste_ctb_online", 1, RoutineKind::Procedure,
        FieldType::Unknown, testeCtbOnline},
    {"sys.set_role", 2, RoutineKind::Procedure, FieldType::Unknown, setRole},
};

} // namespace

void registerRoutines()
{
    for (const db::sqlite::Routine &routine : routines)
        db::sqlite::Catalog::addRoutine(routine);
}

void startRoutineSession(db::sqlite::OracleSession &session, const QString &user)
{
    RoutineSession state;
    state.user = user;
    session.routineState = std::move(state);
}

} // namespace erp
