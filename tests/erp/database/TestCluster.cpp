#include "TestCluster.h"

#include "erp/database/server/ServerDatabase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/odbc/OdbcConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace testcluster {

QString adminConnection(const QString &clusterDir, const QString &driver, QString &whyNot)
{
    // KEY=value lines of the cluster's cluster.env.
    QHash<QString, QString> cluster;
    QFile file(clusterDir + QStringLiteral("/cluster.env"));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (const qsizetype equals = line.indexOf('='); equals > 0)
                cluster.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    if (cluster.isEmpty()) {
        whyNot = QStringLiteral("No PostgreSQL test cluster: its server programs are missing (scripts/setup "
                                "installs postgresql-15); scripts/pg-cluster says why");
        return {};
    }
    if (!QFileInfo::exists(driver)) {
        whyNot = QStringLiteral("PostgreSQL's ODBC driver (package odbc-postgresql) is not installed: scripts/setup installs it");
        return {};
    }
    return QStringLiteral("Driver=%1;Servername=%2;Port=%3;UID=postgres")
        .arg(driver, cluster.value(QStringLiteral("PGHOST")), cluster.value(QStringLiteral("PGPORT")));
}

void dropDatabase(const QString &adminConnection, const QString &database)
{
    try {
        db::odbc::OdbcConnection postgres({QStringLiteral("administrator"),
                                              erp::server::connectionFor(adminConnection, QStringLiteral("postgres"), false),
                                              db::odbc::OdbcDataSource::Dialect::AsWritten},
            {}, {});
        postgres.executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    } catch (const db::DatabaseError &) {
        // The cluster goes away with the suite anyway.
    }
}

} // namespace testcluster
