#include "LongLivedObjects.h"

#include "DataModuleLibrary.h"
#include "errors/Erro.h"
#include "platform/app/Application.h"
#include "search/PesquisaGlobal.h"
#include "search/PesquisaGlobal2.h"
#include "search/PesquisaGlobal5.h"
#include "search/PesquisaGlobal5Report.h"

#include <functional>

namespace plugin {

search::TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;
search::TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
search::TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;
search::TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;
errors::TF_Erro *F_Erro = nullptr;
TDataModule_Library *DataModule_Library = nullptr;

namespace {
// A window owned by the application, its creation handlers run. Its controls wait for its first
// use: building them all at load was most of the plug-in's start-up.
template <class Window> Window *createWindow(app::Application &application, Window *&global)
{
    global = application.create<Window>(nullptr, framework::Controls::OnFirstUse);
    global->completeCreation();
    return global;
}

struct LongLived
{
    const char *name;
    std::function<QObject *(app::Application &)> create;
    std::function<QObject *()> take; // clears the global and hands back what it held
};

const std::vector<LongLived> &table()
{
    static const std::vector<LongLived> objects = {
        {"F_PesquisaGlobal", [](app::Application &a) { return createWindow(a, F_PesquisaGlobal); },
            [] { return std::exchange(F_PesquisaGlobal, nullptr); }},
        {"F_PesquisaGlobal2", [](app::Application &a) { return createWindow(a, F_PesquisaGlobal2); },
            [] { return std::exchange(F_PesquisaGlobal2, nullptr); }},
        {"F_PesquisaGlobal5", [](app::Application &a) { return createWindow(a, F_PesquisaGlobal5); },
            [] { return std::exchange(F_PesquisaGlobal5, nullptr); }},
        {"F_PesquisaGlobal5Report", [](app::Application &a) { return createWindow(a, F_PesquisaGlobal5Report); },
            [] { return std::exchange(F_PesquisaGlobal5Report, nullptr); }},
        {"F_Erro", [](app::Application &a) { return createWindow(a, F_Erro); },
            [] { return std::exchange(F_Erro, nullptr); }},
        {"DataModule_Library", [](app::Application &a) { return DataModule_Library = a.create<TDataModule_Library>(); },
            [] { return std::exchange(DataModule_Library, nullptr); }},
    };
    return objects;
}
} // namespace

void createLongLivedObjects(app::Application &application)
{
    for (const LongLived &object : table()) {
        QObject *created = object.create(application);
        created->setObjectName(QString::fromLatin1(object.name));
        // Owned as before; the parent only makes it findable by name. Windows stay top-level
        // (QApplication::topLevelWidgets finds them): a widget takes widgets only as parents.
        if (!created->isWidgetType())
            created->setParent(&application);
    }
}

void freeLongLivedObjects(app::Application &application)
{
    for (const LongLived &object : table())
        application.release(object.take());
}

QStringList longLivedObjectNames()
{
    QStringList names;
    for (const LongLived &object : table())
        names << QString::fromLatin1(object.name);
    return names;
}

} // namespace plugin
