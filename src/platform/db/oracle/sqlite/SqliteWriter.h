#pragma once

#include "../Writer.h"

namespace db::oracle {

// Writes Oracle statements for the embedded engine: SQLite's SQL calling the dialect's functions
// that the SQLite driver registers on each connection (ora_to_date, ora_concat, ...), the ERP's
// routines called by their quoted dotted names.
class SqliteWriter final : public Writer
{
public:
    using Writer::Writer;

    // Dates are ISO text here: values read as dates, and dates written as text with the
    // session's format.
    static TypedSql asDate(const TypedSql &value);
    static TypedSql asText(const TypedSql &value);

protected:
    TypedSql toDate(const TypedSql &value) override { return asDate(value); }
    TypedSql toText(const TypedSql &value) override { return asText(value); }
    TypedSql sysdate() override;
    QString dualSql(const Ident &alias) override;
    QString routineName(const std::vector<QString> &parts) override;
    TypedSql arithmetic(const QString &op, TypedSql left, TypedSql right) override;
    TypedSql concatenation(const std::vector<TypedSql> &operands) override;
    TypedSql builtIn(const Expr &e, const Scope &scope) override;
    QString sameOrBothNull(const QString &a, const QString &b) override;
    std::vector<QString> setRole(const QString &role, const QString &password) override;
};

} // namespace db::oracle
