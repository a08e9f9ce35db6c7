#pragma once

#include "../Writer.h"

namespace db::oracle {

// Writes Oracle statements for PostgreSQL with the orafce extension on the search path before
// pg_catalog (its DATE, ADD_MONTHS, NEXT_DAY, INSTR, ... behave as Oracle's). What orafce does not
// do as Oracle does is written here: '' as null, || over nulls, DECODE, implicit conversions in
// comparisons, numbers and dates as text, DUAL, the routines of packages and SET ROLE.
// The ERP's routine SCHEMA.PACKAGE.ROUTINE is the function SCHEMA."PACKAGE$ROUTINE"; SET ROLE is
// the function sys.set_role(role, password), which the database provides.
class PostgresWriter final : public Writer
{
public:
    using Writer::Writer;

    TypedSql asDate(const TypedSql &value) const;
    TypedSql asText(const TypedSql &value) const;
    TypedSql asNumber(const TypedSql &value) const;

protected:
    TypedSql toDate(const TypedSql &value) override { return asDate(value); }
    TypedSql toText(const TypedSql &value) override { return asText(value); }
    TypedSql toNumber(const TypedSql &value) override { return asNumber(value); }
    TypedSql sysdate() override;
    QString dualSql(const Ident &alias) override;
    QString routineName(const std::vector<QString> &parts) override;
    TypedSql arithmetic(const QString &op, TypedSql left, TypedSql right) override;
    TypedSql concatenation(const std::vector<TypedSql> &operands) override;
    TypedSql builtIn(const Expr &e, const Scope &scope) override;
    QString sameOrBothNull(const QString &a, const QString &b) override;
    std::vector<QString> setRole(const QString &role, const QString &password) override;
    QString ident(const Ident &name) const override;
    QString unnamedDerivedAlias(size_t index) const override;
    QString dayOf(const TypedSql &date) const override;
    QString dayLiteral(const QDate &day) const override;
    // PostgreSQL reads "a, b LEFT JOIN c ON ..." as "a, (b LEFT JOIN c ON ...)".
    QString requiredTablesSeparator() const override { return QStringLiteral(" CROSS JOIN "); }
};

} // namespace db::oracle
