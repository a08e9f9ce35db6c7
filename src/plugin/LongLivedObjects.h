#pragma once

#include <QStringList>

namespace app {
class Application;
}

namespace errors {
class TF_Erro;
}

namespace search {
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
} // namespace search

namespace plugin {

class TDataModule_Library;

// The long-lived objects, one global reference each, null outside start-up .. release.
extern search::TF_PesquisaGlobal *F_PesquisaGlobal;
extern search::TF_PesquisaGlobal2 *F_PesquisaGlobal2;
extern search::TF_PesquisaGlobal5 *F_PesquisaGlobal5;
extern search::TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
extern errors::TF_Erro *F_Erro;
extern TDataModule_Library *DataModule_Library;

// Creates them in their fixed order, owned by the application object.
void createLongLivedObjects(app::Application &application);
// Frees them in the same order, clearing each reference before freeing its object.
void freeLongLivedObjects(app::Application &application);
// Object names in creation order, for the release and for checks.
QStringList longLivedObjectNames();

} // namespace plugin
