#pragma once

#include <QString>
#include <QStringList>

namespace search {

// How a search compares: the column and the value raised, lowered, or both as they stand.
enum class CaseMode { Upper, Lower, Identical };

// The right-hand part of a search condition for one operator of the lists ("Contendo", "Iniciado",
// "Finalizado", or a comparison operator written as it stands) and the typed value: the value,
// trimmed, becomes the body of one string literal with every single quote doubled, so nothing typed
// can end the literal. Ends with one blank.
QString predicado(const QString &operador, const QString &valor);

// The value as compared in a case mode: raised or lowered by the rule the database's UPPER and LOWER
// apply to the column (every Unicode letter), or untouched.
QString caseValue(CaseMode mode, const QString &text);
// The compared column: Upper("name"), Lower("name") or "name", the name as a quoted identifier.
QString columnExpression(CaseMode mode, const QString &columnName);

// The dialogs' statement: the caller's SELECT as a derived table followed by the two marker lines
// and, when orderField is not empty, its ordering.
QStringList wrappedStatement(const QString &callerSql, const QString &orderField = {});

// Puts "WHERE <condition>" right after the WHERE marker, dropping the previous condition; the
// ordering part stays.
void setSearchCondition(QStringList &lines, const QString &condition);

} // namespace search
