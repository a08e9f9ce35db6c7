/*
 * Turns a parsed statement into the list of SQL statements to run on the target. statement()
 * chooses by kind: queries go to compoundSelect(), changes of data to dml(), a procedure call
 * becomes a SELECT, and a block becomes the statements of its body. Result columns are reported
 * only for a query, through pointers that may be null. Callers must expect an empty list, which is
 * what the PassThrough and Nothing kinds give.
 */
#include "OraError.h"
#include "Writer.h"

// Statements: queries, DML, calls of the ERP's procedures, anonymous blocks and SET ROLE.
namespace db::oracle {

std::vector<QString> Writer::dml(const ParsedStatement &st)
{
    TableRef ref;
    ref.name = st.table;
    ref.alias = st.alias;
    Scope scope;
    scope.sources.push_back(sourceFor(ref, nullptr));
    // A reference into the vector, so nothing may be added to scope.sources after this.
    Source &target = scope.sources.front();
    if (target.dual)
        raiseOra(1031, QStringLiteral("insufficient privileges"));
    QString table = nameSql(st.table);
    if (!st.alias.isEmpty())
        table += QStringLiteral(" AS ") + ident(st.alias);
    auto columnType = [&](const Ident &column) {
        return m_dictionary.columnType ? m_dictionary.columnType(target.schema, target.table, column.text)
                                       : FieldType::Unknown;
    };
    // Oracle turns text assigned to a date column into a date by itself; here toDate() does it. A
    // column whose type is not known to be a date gets its value unconverted.
    auto valueFor = [&](const Ident &column, const Expr &value) {
        const TypedSql typed = expr(value, scope);
        return isDateType(columnType(column)) ? toDate(typed).sql : typed.sql;
    };
    QString sql;
    switch (st.kind) {
    case ParsedStatement::Kind::Delete:
        sql = QStringLiteral("DELETE FROM ") + table;
        if (st.where)
            sql += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
        break;
    case ParsedStatement::Kind::Update: {
        QStringList sets;
        for (const Assignment &a : st.assignments)
            sets << ident(a.column) + QStringLiteral(" = ") + valueFor(a.column, *a.value);
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (st.where)
            sql += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
        break;
    }
    case ParsedStatement::Kind::Insert: {
        std::vector<Ident> columns = st.columns;
        // Values are paired with columns by position, so the dictionary's list has to be in table
        // order. These names serve the count check and the date conversion and are not written
        // into the SQL.
        if (columns.empty()) {
            listColumns(target);
            for (const TypedColumn &c : target.columns)
                columns.push_back(Ident{c.name, false});
        }
        sql = QStringLiteral("INSERT INTO ") + nameSql(st.table);
        if (!st.columns.empty()) {
            QStringList names;
            for (const Ident &c : st.columns)
                names << ident(c);
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        if (st.select) {
            // There is no outer scope, so the SELECT cannot refer to the target table's columns.
            sql += QLatin1Char(' ') + compoundSelect(*st.select, nullptr, false).sql;
            break;
        }
        QStringList rows;
        for (const auto &row : st.values) {
            // With three columns, two values raise ORA-00947 and four raise ORA-00913. An empty
            // list means the columns could not be found out, and the check is skipped.
            if (!columns.empty() && row.size() != columns.size())
                raiseOra(row.size() < columns.size() ? 947 : 913,
                    row.size() < columns.size() ? QStringLiteral("not enough values")
                                                : QStringLiteral("too many values"));
            QStringList values;
            // After the check above, i can run past columns only when that list is empty; the
            // value then goes out without a date conversion.
            for (size_t i = 0; i < row.size(); ++i)
                values << (i < columns.size() ? valueFor(columns[i], *row[i]) : expr(*row[i], scope).sql);
            rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        sql += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
        break;
    }
    default:
        break;
    }
    return {sql};
}

std::vector<QString> Writer::statement(
    const ParsedStatement &st, std::vector<TypedColumn> *columns, bool *columnsComplete)
{
    switch (st.kind) {
    case ParsedStatement::Kind::Select: {
        SelectSql q = compoundSelect(*st.select, nullptr, false);
        m_statementKnownPrefix = q.knownPrefix;
        if (columns)
            *columns = std::move(q.columns);
        if (columnsComplete)
            *columnsComplete = q.columnsComplete;
        return {q.sql};
    }
    case ParsedStatement::Kind::Insert:
    case ParsedStatement::Kind::Update:
    case ParsedStatement::Kind::Delete:
        return dml(st);
    case ParsedStatement::Kind::Call: {
        // A procedure call becomes a SELECT of the routine.
        Scope none;
        // The empty scope leaves the arguments no columns to refer to. A call that is not of
        // Function kind was written without parentheses and passes no arguments.
        const Expr &call = *st.call;
        return {QStringLiteral("SELECT ")
            + routineCall(call.parts, call.kind == Expr::Kind::Function ? &call.args : nullptr, none, nullptr)};
    }
    case ParsedStatement::Kind::Block: {
        std::vector<QString> out;
        // Blocks may nest: the recursion flattens them into one list and keeps the written order.
        // Null pointers are passed, so a SELECT inside a block reports no columns.
        for (const ParsedStatement &entry : st.body)
            for (QString &sql : statement(entry, nullptr, nullptr))
                out.push_back(std::move(sql));
        return out;
    }
    case ParsedStatement::Kind::SetRole:
        return setRole(st.role, st.password);
    case ParsedStatement::Kind::PassThrough:
    case ParsedStatement::Kind::Nothing:
        break;
    }
    return {};
}

} // namespace db::oracle
