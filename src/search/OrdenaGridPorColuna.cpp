#include "OrdenaGridPorColuna.h"

#include "framework/TitleSort.h"
#include "platform/app/Abort.h"
#include "platform/app/Cursor.h"
#include "platform/app/Dialogs.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <exception>
#include <map>

namespace search {

namespace {
QString crlf()
{
    return QStringLiteral("\r\n");
}

QString withoutFinalBreak(const QString &text)
{
    return text.endsWith(crlf()) ? text.chopped(2) : text;
}
} // namespace

QString orderedByColumn(const QString &s, const QString &fieldName)
{
    // Found in s itself: a lower-cased copy may be longer (U+0130 lowers to two characters), and
    // its positions would cut s in the wrong place.
    const qsizetype pw = s.indexOf(QStringLiteral("where"), 0, Qt::CaseInsensitive);
    const qsizetype po = s.indexOf(QStringLiteral("order by"), 0, Qt::CaseInsensitive);
    const QString head = s.left(pw >= 0 ? pw : po >= 0 ? po : s.size());
    // Without "where" there is no condition, and without "order by" no ordering (the system read
    // garbage from the sixth and ninth characters there).
    QString condition;
    if (pw >= 0)
        condition = po > pw ? s.mid(pw + 6, po - pw - 6) : withoutFinalBreak(s.mid(pw + 6));
    const QString orderText = po >= 0 ? withoutFinalBreak(s.mid(po + 9)) : QString();

    const QString quoted = framework::quotedIdentifier(fieldName);
    QString statement = head;
    if (!condition.trimmed().isEmpty())
        statement += QStringLiteral(" where ") + condition.trimmed();
    const bool ascending = s.contains(QStringLiteral(" order by ") + quoted + QStringLiteral(" ASC /* ORDER ASC */"));
    const QString direction
        = ascending ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */");
    if (orderText != quoted)
        statement += QStringLiteral(" order by ") + quoted + direction;
    return statement;
}

void OrdenaGridPorColuna(const grid::Column &column)
{
    db::Query *query = column.dataSet();
    if (!query)
        return;
    const app::ScopedCursor wait(app::Cursor::SQLWait);
    const QStringList previous = query->sql();
    const QString s = previous.join(crlf()) + crlf();
    std::map<QString, QVariant> values;
    for (const db::Param &param : query->params())
        values[param.name()] = param.value();
    const QString statement = orderedByColumn(s, column.fieldName());
    const auto reopenWith = [&](const QStringList &lines) {
        query->close();
        query->sql() = lines;
        for (const auto &[name, value] : values)
            query->paramByName(name).setValue(value);
        query->open();
    };
    try {
        reopenWith({statement});
    } catch (const db::DatabaseError &) {
        app::messageDlg(QStringLiteral("Erro no filtro!"), app::MsgType::Error);
        reopenWith(previous);
        app::silentAbort();
    }
}

} // namespace search
