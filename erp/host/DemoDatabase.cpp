#include "DemoDatabase.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"

#include <QDir>
#include <QStandardPaths>

QString defaultDemoFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("r206/demo-db"));
}

settings::InstallationSettings ensureDemoDatabase(const QString &folder)
{
    if (erp::isDevelopmentDatabase(folder))
        return settings::InstallationSettings::load();
    return erp::initializeInstallation(folder, erp::Seed::Demo).settings;
}
