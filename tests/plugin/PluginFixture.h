#pragma once

// The plug-in started as the host's load would start it, over a fresh in-memory development
// database that a stand-in host component holds open.

#include "support/TestDatabase.h"
#include "plugin/DataModuleLibrary.h"
#include "plugin/LongLivedObjects.h"
#include "plugin/PluginRuntime.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"

#include <QTemporaryDir>
#include <memory>

struct PluginFixture
{
    QTemporaryDir settingsDir;
    std::unique_ptr<db::Database> host;
    erp::TestDatabaseLogin login;

    explicit PluginFixture(const QStringList &fixtures = {}, const QString &defaultCompany = {})
    {
        erp::installDevelopmentDatabase();
        host = std::make_unique<db::Database>();
        host->setDatabaseName(QStringLiteral("ERP_HOST"));
        erp::TestDatabaseOptions options;
        options.fixtures = fixtures;
        options.defaultCompany = defaultCompany;
        login = erp::openTestDatabase(*host, options);

        // The installation's settings, as the plug-in reads them for its own connections.
        settings::InstallationSettings installation;
        installation.serverAlias = login.serverName;
        installation.userName = login.user;
        installation.password = login.password;
        installation.rolePassword = login.rolePassword;
        const QString path = settingsDir.filePath(QStringLiteral("settings.ini"));
        installation.save(path);
        qputenv("R206_SETTINGS", path.toUtf8());

        plugin::startUp();
    }

    ~PluginFixture()
    {
        if (!plugin::released())
            plugin::release();
        app::Application::shutdown();
        host.reset();
    }

    plugin::TDataModule_Library &dataModule() { return *plugin::DataModule_Library; }
    db::Database &database1() { return *plugin::DataModule_Library->Database1; }

    // Rows the host leaves for the plug-in: name, value, order.
    void writeSessionRow(const QString &name, const QVariant &value, double order)
    {
        db::Query query;
        query.setDatabase(host.get());
        query.setSql(QStringLiteral("insert into orvel.orvel_session (name, c_value, n_value) values (:n, :v, :o)"));
        query.paramByName(QStringLiteral("n")).setAsString(name);
        query.paramByName(QStringLiteral("v")).setValue(value.isNull() ? QVariant() : QVariant(value.toString()));
        query.paramByName(QStringLiteral("o")).setAsFloat(order);
        query.execSql();
    }

    int sessionRowsLeft()
    {
        db::Query query;
        query.setDatabase(host.get());
        query.setSql(QStringLiteral("select count(*) from orvel.orvel_session where name like '*BDE*%'"));
        query.open();
        return int(query.field(0).asInteger());
    }

    double scalar(const QString &sql)
    {
        db::Query query;
        query.setDatabase(host.get());
        query.setSql(sql);
        query.open();
        return query.field(0).asFloat();
    }
};
