#include "WriterSupport.h"

// DECODE: a CASE that compares like IS, so a null search value matches a null.
namespace db::oracle {

namespace {
const Expr &unparenthesized(const Expr &e)
{
    const Expr *inner = &e;
    while (inner->kind == Expr::Kind::Paren)
        inner = inner->args[0].get();
    return *inner;
}

// The QDate format of a date model that names the day and nothing else (DD, MM and YYYY once
// each, between separators); empty for any other model.
QString dayOnlyFormat(const QString &model)
{
    QString format;
    int days = 0, months = 0, years = 0;
    for (qsizetype i = 0; i < model.size();) {
        const QString rest = model.mid(i).toUpper();
        if (rest.startsWith(QLatin1String("YYYY"))) {
            format += QLatin1String("yyyy");
            ++years;
            i += 4;
        } else if (rest.startsWith(QLatin1String("DD"))) {
            format += QLatin1String("dd");
            ++days;
            i += 2;
        } else if (rest.startsWith(QLatin1String("MM"))) {
            format += QLatin1String("MM");
            ++months;
            i += 2;
        } else if (QStringLiteral("/-.").contains(model.at(i))) {
            format += model.at(i);
            ++i;
        } else {
            return {};
        }
    }
    return days == 1 && months == 1 && years == 1 ? format : QString();
}
} // namespace

// DECODE(TO_CHAR(date, 'DD/MM/YYYY'), '30/12/1899', ...): such a model names the day and nothing
// else, so the days compare as the texts do (a text that model never writes matches nothing),
// without formatting the date on every row.
std::optional<Writer::DaySearch> Writer::daySearch(
    const Expr &e, const std::vector<TypedSql> &args, size_t pairsEnd, const Scope &scope)
{
    const Expr &subject = unparenthesized(*e.args[0]);
    if (subject.kind != Expr::Kind::Function || subject.parts.size() != 1 || subject.args.size() != 2
        || subject.parts.front().normalized() != QLatin1String("TO_CHAR")
        || subject.args[1]->kind != Expr::Kind::String)
        return std::nullopt;
    const QString format = dayOnlyFormat(subject.args[1]->text);
    if (format.isEmpty())
        return std::nullopt;
    const TypedSql date = expr(*subject.args[0], scope);
    DaySearch search{isDateType(date.type) ? dayOf(date) : QString(), {}};
    if (search.subject.isEmpty())
        return std::nullopt;
    for (size_t i = 1; i < pairsEnd; i += 2) {
        if (args[i].nullLiteral) {
            search.days.emplace_back();
            continue;
        }
        const Expr &value = *e.args[i];
        if (value.kind != Expr::Kind::String)
            return std::nullopt;
        const QDate day = QDate::fromString(value.text, format);
        if (!day.isValid() || day.toString(format) != value.text)
            return std::nullopt;
        search.days.push_back(dayLiteral(day));
    }
    return search;
}

QString Writer::nullTestOf(const Expr &e, const TypedSql &written, const Scope &scope)
{
    // TO_CHAR, TRUNC, UPPER and LOWER of a column with literal options are null exactly when the
    // column is: test the column and spare a call per row.
    const Expr *inner = &unparenthesized(e);
    if (inner->kind != Expr::Kind::Function || inner->parts.size() != 1 || inner->args.empty())
        return written.sql;
    const QString name = inner->parts.front().normalized();
    if (name != QLatin1String("TO_CHAR") && name != QLatin1String("TRUNC") && name != QLatin1String("UPPER")
        && name != QLatin1String("LOWER"))
        return written.sql;
    for (size_t i = 1; i < inner->args.size(); ++i)
        if (inner->args[i]->kind != Expr::Kind::String || inner->args[i]->text.isEmpty())
            return written.sql;
    if (inner->args[0]->kind != Expr::Kind::Column)
        return written.sql;
    const TypedSql column = expr(*inner->args[0], scope);
    return column.sql;
}

TypedSql Writer::decode(const Expr &e, const Scope &scope)
{
    writing::requireArguments(QStringLiteral("DECODE"), e.args.size(), 3, writing::manyArgs);
    const std::vector<TypedSql> args = arguments(e, scope);
    TypedSql subject = args[0];
    const bool hasDefault = args.size() % 2 == 0;
    const size_t pairsEnd = hasDefault ? args.size() - 1 : args.size();
    bool allLiteral = true;
    int firstNull = -1;
    for (size_t i = 1; i < pairsEnd; i += 2) {
        if (!args[i].nullLiteral && !args[i].textLiteral && e.args[i]->kind != Expr::Kind::Number)
            allLiteral = false;
        if (args[i].nullLiteral && firstNull < 0)
            firstNull = int(i);
    }
    if (subject.bind || subject.type == FieldType::Unknown) {
        // A subject of no known type compares as the first search value does, as Oracle converts it.
        for (size_t i = 1; i < pairsEnd; i += 2) {
            if (args[i].nullLiteral)
                continue;
            if (isNumberType(args[i].type))
                subject = toNumber(subject);
            else if (args[i].type == FieldType::Text)
                subject = toText(subject);
            break;
        }
    }
    auto search = [&](size_t i) {
        return isDateType(subject.type) ? toDate(args[i]).sql
            : isNumberType(subject.type) ? toNumber(args[i]).sql
                                         : args[i].sql;
    };
    TypedSql out;
    // The type of the first result that has one (Oracle takes the first result's).
    for (size_t i = 2; i < args.size(); i += 2)
        if (args[i].type != FieldType::Unknown) {
            out.type = args[i].type;
            break;
        }
    if (out.type == FieldType::Unknown && hasDefault)
        out.type = args.back().type;
    const QString otherwise = hasDefault ? QStringLiteral(" ELSE ") + args.back().sql : QString();
    if (allLiteral) {
        // Literal search values: the subject is evaluated once (twice when NULL is searched).
        const std::optional<DaySearch> days = daySearch(e, args, pairsEnd, scope);
        QString simple = QStringLiteral("CASE ") + (days ? days->subject : subject.sql);
        bool anyPair = false;
        for (size_t i = 1; i < pairsEnd; i += 2) {
            if (args[i].nullLiteral)
                continue;
            simple += QStringLiteral(" WHEN ") + (days ? days->days[(i - 1) / 2] : search(i)) + QStringLiteral(" THEN ")
                + args[i + 1].sql;
            anyPair = true;
        }
        simple += otherwise + QStringLiteral(" END");
        if (!anyPair)
            simple = hasDefault ? args.back().sql : QStringLiteral("NULL");
        if (firstNull < 0) {
            out.sql = simple;
        } else {
            out.sql = QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 END")
                          .arg(nullTestOf(*e.args[0], subject, scope), args[size_t(firstNull) + 1].sql, simple);
        }
        return out;
    }
    QString generic = QStringLiteral("CASE");
    for (size_t i = 1; i < pairsEnd; i += 2)
        generic += QStringLiteral(" WHEN %1 THEN %2").arg(sameOrBothNull(subject.sql, search(i)), args[i + 1].sql);
    out.sql = generic + otherwise + QStringLiteral(" END");
    return out;
}

} // namespace db::oracle
