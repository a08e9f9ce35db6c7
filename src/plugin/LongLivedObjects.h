#pragma once

#include <QStringList>

namespace app {
class Application;
}

namespace plugin {

class TDataModule_Library;

// The long-lived objects, one global reference each, null outside start-up .. release.
extern TDataModule_Library *DataModule_Library;

// Creates them in their fixed order, owned by the application object.
void createLongLivedObjects(app::Application &application);
// Frees them in the same order, clearing each reference before freeing its object.
void freeLongLivedObjects(app::Application &application);
// Object names in creation order, for the release and for checks.
QStringList longLivedObjectNames();

} // namespace plugin
