#include "LongLivedObjects.h"

#include "DataModuleLibrary.h"
#include "platform/app/Application.h"

#include <functional>

namespace plugin {

TDataModule_Library *DataModule_Library = nullptr;

namespace {
struct LongLived
{
    const char *name;
    std::function<QObject *(app::Application &)> create;
    std::function<QObject *()> take; // clears the global and hands back what it held
};

// The search dialogs and the error window join this table, before the data module, as they land.
const std::vector<LongLived> &table()
{
    static const std::vector<LongLived> objects = {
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
        created->setParent(&application); // owned as before; the parent only makes it findable by name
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
