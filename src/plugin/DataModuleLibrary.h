#pragma once

#include "platform/db/Session.h"
#include "platform/lang/ControlsLocalizer.h"

#include <QObject>

namespace db {
class Database;
}
namespace lang {
class LangDispatcher;
}

namespace plugin {

// The shared data module: the one database component every query names ("Data_Base"), the language
// dispatcher every translated window follows, and the controls' localizer.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    lang::LangDispatcher *siLangDispatcher_Main;
    db::Database *Database1;
    lang::ControlsLocalizer cxLocalizer;

    // Makes that company the session's current company.
    Q_INVOKABLE void SetEmpresa(double code);

    // Adopts the host's handle and takes over the parameters the host left in the session table:
    // close, adopt, read and delete the rows, let go, replace the parameter list, adopt again, set
    // the language. Errors travel on with the states described where each step can fail.
    void synchronise(db::DBHandle handle);

    // Runs whenever Database1 opens a connection of its own.
    void Database1AfterConnect(db::Database &sender);
    void DataModuleCreate();

    // The language a LANGUAGE parameter value selects: 1 unless it is an integer.
    static int languageFromParameter(const std::optional<QString> &value);
};

} // namespace plugin
