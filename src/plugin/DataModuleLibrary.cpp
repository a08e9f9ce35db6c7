#include "DataModuleLibrary.h"

#include "ConfiguredParameters.h"
#include "SessionParameters.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/lang/LangDispatcher.h"
#include "platform/settings/InstallationSettings.h"
#include "session/AfterConnectSequence.h"
#include "session/DatabaseName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plugin {

namespace {
// No namespace-scope objects with dynamic initialisation here: this runs from the library's
// load-time start-up, possibly before such objects are initialised.
QString setEmpresaSql()
{
    return QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;");
}

void runSetEmpresa(double code)
{
    db::Query query;
    query.setDatabaseName(session::kDatabaseName);
    query.sql() << setEmpresaSql();
    query.paramByName(QStringLiteral("empresa")).setAsFloat(code);
    query.execSql();
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new lang::LangDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    siLangDispatcher_Main->setLanguageNames(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});

    Database1 = new db::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(session::kDatabaseName);
    Database1->setDriverName(QStringLiteral("ORACLE"));
    Database1->setParams(configuredParameters());
    Database1->setAfterConnect([this](db::Database &sender) { Database1AfterConnect(sender); });

    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Lets an adopted handle go without touching the host's connection.
    Database1->close();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(path))
        return;
    cxLocalizer.loadFromFile(path);
    cxLocalizer.setLanguage(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(db::Database &sender)
{
    session::runAfterConnectSequence(sender, settings::InstallationSettings::load().rolePassword);
}

void TDataModule_Library::SetEmpresa(double code)
{
    runSetEmpresa(code);
}

int TDataModule_Library::languageFromParameter(const std::optional<QString> &value)
{
    bool ok = false;
    const int language = value.value_or(QString()).trimmed().toInt(&ok);
    return ok ? language : 1;
}

void TDataModule_Library::synchronise(db::DBHandle handle)
{
    Database1->close();
    Database1->setHandle(handle);
    const QString parameters = GetParametrosSessao();
    Database1->close();
    Database1->setParams(db::ParamList::fromText(parameters));
    Database1->setHandle(handle);
    siLangDispatcher_Main->setActiveLanguage(
        languageFromParameter(Database1->params().value(QStringLiteral("LANGUAGE"))));
}

} // namespace plugin
