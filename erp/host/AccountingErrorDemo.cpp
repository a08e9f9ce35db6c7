#include "AccountingErrorDemo.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QCoreApplication>

bool raiseAccountingErrorInPlugin(db::Database &hostDatabase)
{
    QObject *application
        = QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("Application"), Qt::FindDirectChildrenOnly);
    if (!application)
        return false;
    QString raised;
    try {
        db::Query query;
        query.setDatabase(&hostDatabase);
        query.sql() << QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.teste_ctb_online; END;");
        query.execSql();
    } catch (const db::DatabaseError &error) {
        raised = error.message();
    }
    if (raised.isEmpty())
        throw db::DatabaseError(QStringLiteral("The accounting test routine did not raise its error"));
    return QMetaObject::invokeMethod(application, "HandleException", Q_ARG(QString, raised));
}
