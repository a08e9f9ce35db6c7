#include "OracleFixture.h"

#include "platform/db/sqlite/Catalog.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/oracle/CatalogDictionary.h"
#include "platform/db/sqlite/oracle/Functions.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

using db::FieldType;

namespace {
FieldType typeOf(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")))
        return FieldType::Date;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.contains(QLatin1String("NUMBER")))
        return FieldType::Float;
    return t.isEmpty() ? FieldType::Unknown : FieldType::Text;
}

std::vector<std::pair<QString, FieldType>> tableColumns(sqlite3 *db, const QString &schema, const QString &table)
{
    std::vector<std::pair<QString, FieldType>> out;
    const QString pragma = schema.isEmpty() ? QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)
                                            : QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, table);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, pragma.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))),
                             typeOf(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)))));
    sqlite3_finalize(stmt);
    return out;
}

OracleFixture *fixtureOf(sqlite3_context *ctx)
{
    return static_cast<OracleFixture *>(sqlite3_user_data(ctx));
}

QString argumentText(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL
               ? QStringLiteral("null")
               : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)));
}

// Stand-ins for the ERP routines: they record their calls and answer simply.
void recordCall(sqlite3_context *ctx, int argc, sqlite3_value **argv, const char *name)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << argumentText(argv[i]);
    fixtureOf(ctx)->routineCalls << QStringLiteral("%1(%2)").arg(QLatin1String(name), args.join(QLatin1Char(',')));
}

int currentCompany = 1;

// The dialect learns the schemas and the routines' result types from the driver's catalog, as it
// does from the development database.
void registerRoutines(sqlite3 *db, OracleFixture *fixture)
{
    for (const char *schema : {"orvel", "orvel_fis", "orvel_ven", "orvel_pcp", "orvel_mat", "orvel_fin"})
        db::sqlite::Catalog::addSchema(QLatin1String(schema));
    auto add = [&](const char *name, int argc, void (*fn)(sqlite3_context *, int, sqlite3_value **)) {
        sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8, fixture, fn, nullptr, nullptr, nullptr);
        const QLatin1String dotted(name);
        const db::FieldType type = dotted.endsWith(QLatin1String("get_empresa")) || dotted.endsWith(QLatin1String("permissao_empresa"))
            ? db::FieldType::Float
            : dotted.endsWith(QLatin1String("rastreabilidade")) || dotted.endsWith(QLatin1String("mensagem_erro"))
            ? db::FieldType::Text
            : db::FieldType::Unknown;
        db::sqlite::Catalog::addRoutine({name, argc, db::sqlite::RoutineKind::SessionBound, type, fn});
    };
    add("orvel.pkg_orvel.get_empresa", 0, [](sqlite3_context *ctx, int, sqlite3_value **) {
        sqlite3_result_int(ctx, currentCompany);
    });
    add("orvel.pkg_orvel.set_empresa", 1, [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
        recordCall(ctx, argc, argv, "set_empresa");
        currentCompany = sqlite3_value_int(argv[0]);
        sqlite3_result_null(ctx);
    });
    add("orvel.set_nls_parameters", 0, [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
        recordCall(ctx, argc, argv, "set_nls_parameters");
        fixtureOf(ctx)->session().nlsDateFormat = QStringLiteral("DD/MM/YYYY");
        sqlite3_result_null(ctx);
    });
    add("orvel.permissao_empresa", 1, [](sqlite3_context *ctx, int, sqlite3_value **argv) {
        sqlite3_result_int(ctx, sqlite3_value_int(argv[0]) != 3 ? 1 : 0); // company 3 is forbidden
    });
    add("orvel_pcp.pkg_parametros.formata_cod_rastreabilidade", 3,
        [](sqlite3_context *ctx, int, sqlite3_value **argv) {
            const QByteArray code = QStringLiteral("%1-%2-%3")
                                        .arg(argumentText(argv[0]), argumentText(argv[1]), argumentText(argv[2]))
                                        .toUtf8();
            sqlite3_result_text(ctx, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        });
    add("orvel.pkg_erro.mensagem_erro", 1, [](sqlite3_context *ctx, int, sqlite3_value **argv) {
        const QByteArray text = (QStringLiteral("Mensagem: ") + argumentText(argv[0])).toUtf8();
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    });
    add("orvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia", 0,
        [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
            recordCall(ctx, argc, argv, "grava_inconsistencia");
            sqlite3_result_null(ctx);
        });
    add("orvel_fis.pkg_inconsistencia_contabil.zera_inconsistencia", 0,
        [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
            recordCall(ctx, argc, argv, "zera_inconsistencia");
            sqlite3_result_null(ctx);
        });
    add("sys.set_role", 2, [](sqlite3_context *ctx, int, sqlite3_value **argv) {
        if (argumentText(argv[1]) != QLatin1String("SENHA9DOPAPEL"))
            return sqlite3_result_error(ctx, "ORA-01979: missing or invalid password for role", -1);
        fixtureOf(ctx)->routineCalls << QStringLiteral("set_role(%1)").arg(argumentText(argv[0]));
        sqlite3_result_null(ctx);
    });
}

QVariant columnValue(sqlite3_stmt *stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(stmt, c));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, c);
    default: return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
    }
}
} // namespace

QString display(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

OracleFixture::OracleFixture()
{
    sqlite3_open(":memory:", &m_db);
    for (const char *schema : {"orvel", "orvel_fis", "orvel_ven", "orvel_pcp", "orvel_mat", "orvel_fin"})
        exec(QStringLiteral("ATTACH ':memory:' AS %1").arg(QLatin1String(schema)));
    db::sqlite::oracle::registerFunctions(m_db, &m_session);
    registerRoutines(m_db, this);
    currentCompany = 1;
    m_session.nlsDateFormat = QStringLiteral("DD/MM/YYYY");
    sqlite3 *db = m_db;
    m_translator = db::sqlite::oracle::makeTranslator(
        [db](const QString &schema, const QString &table, const QString &column) {
            for (const auto &[name, type] : tableColumns(db, schema, table))
                if (name.compare(column, Qt::CaseInsensitive) == 0)
                    return type == FieldType::Unknown ? FieldType::Text : type;
            return FieldType::Unknown;
        },
        [db](const QString &schema, const QString &table) { return tableColumns(db, schema, table); });
}

OracleFixture::~OracleFixture()
{
    m_translator.reset();
    sqlite3_close(m_db);
}

void OracleFixture::exec(const QString &sqliteSql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        QFAIL(qPrintable(message));
    }
}

QString OracleFixture::fixtureText(const QString &name)
{
    QFile file(QStringLiteral(ORACLE_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

void OracleFixture::execFile(const QString &name)
{
    exec(fixtureText(name));
}

OracleFixture::Result OracleFixture::run(const QString &oracleSql, const Params &params)
{
    const auto translation = m_translator->translate(oracleSql);
    Result result;
    for (size_t s = 0; s < translation->statements.size(); ++s) {
        const QByteArray sql = translation->statements[s].toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw db::DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" in: ")
                                    + translation->statements[s]);
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i) + 1);
            bool bound = false;
            for (const auto &[param, value] : params) {
                if (param.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                bound = true;
                if (value.isNull())
                    sqlite3_bind_null(stmt, i);
                else if (value.typeId() == QMetaType::Double)
                    sqlite3_bind_double(stmt, i, value.toDouble());
                else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(stmt, i, value.toLongLong());
                else
                    sqlite3_bind_text(stmt, i, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            }
            if (!bound) {
                sqlite3_finalize(stmt);
                throw db::DatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
            }
        }
        std::vector<std::vector<QVariant>> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<QVariant> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row.push_back(columnValue(stmt, c));
            rows.push_back(std::move(row));
        }
        const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        if (!error.isNull())
            throw db::DatabaseError(error);
        result.rows = std::move(rows);
    }
    result.columns = translation->columns;
    return result;
}

QString OracleFixture::value(const QString &expression, const Params &params)
{
    const Result result = run(QStringLiteral("SELECT %1 FROM DUAL").arg(expression), params);
    if (result.rows.size() != 1 || result.rows.front().empty())
        return QStringLiteral("<no row>");
    return display(result.rows.front().front());
}
