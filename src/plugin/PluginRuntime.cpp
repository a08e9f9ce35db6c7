#include "PluginRuntime.h"

#include "DataModuleLibrary.h"
#include "DeferredUnits.h"
#include "LongLivedObjects.h"
#include "OpenForm.h"
#include "errors/Erro.h"
#include "platform/app/Application.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "json/FieldMappings.h"
#include "webservices/BindingModules.h"

#include <QApplication>
#include <cstdio>
#include <exception>

namespace plugin {

namespace {
bool releasedFlag = false;
bool started = false;
std::unique_ptr<QApplication> ownQApplication;
QDialog *lastReportWindow = nullptr; // the instance created last; nothing reads it

ReportWindowFactory &reportWindowFactory()
{
    static ReportWindowFactory factory;
    return factory;
}

void ensureQApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "r206plugin";
    static char *argv[] = {name, nullptr};
    ownQApplication = std::make_unique<QApplication>(argc, argv);
}

void initializeModules()
{
    db::sqlite::registerSqliteDriver();
    webservices::deferWebServiceModules();
    json::initializeFieldMappings();
}

void finalizeModules()
{
    json::finalizeFieldMappings();
    webservices::finalizeWebServiceModules();
}
} // namespace

void onLoad()
{
    try {
        ensureQApplication();
        initializeModules();
        startUp();
    } catch (const std::exception &e) {
        // The first export tries again and hands the error to the host.
        std::fprintf(stderr, "r206plugin: start-up failed: %s\n", e.what());
    }
}

void onUnload()
{
    // Whatever the application object still owns goes now, while this library's code is still
    // mapped: report windows left open, or everything when release() never ran.
    if (app::Application::exists())
        app::Application::shutdown();
    const QString complaint = unloadCheck();
    if (!complaint.isEmpty())
        std::fprintf(stderr, "r206plugin: %s\n", complaint.toUtf8().constData());
    finalizeModules();
    ownQApplication.reset();
}

void startUp()
{
    releasedFlag = false;
    started = false;
    ensureQApplication();
    initializeControlUnits();
    app::Application &application = app::Application::instance();
    // Reachable by name from the host's object tree, so the running plug-in can be inspected.
    application.setParent(QCoreApplication::instance());
    // A start-up that failed half-way leaves nothing behind for the next attempt.
    try {
        createLongLivedObjects(application);
    } catch (...) {
        freeLongLivedObjects(application);
        throw;
    }
    application.applyDefaultFormats();
    started = true;
}

void release()
{
    if (!started)
        return;
    started = false;
    freeLongLivedObjects(app::Application::instance());
    finalizeControlUnits();
    releasedFlag = true;
}

void ensureStarted()
{
    if (!started)
        startUp();
}

bool released()
{
    return releasedFlag;
}

void synchronise(db::DBHandle handle)
{
    ensureStarted();
    app::Application &application = app::Application::instance();
    application.ensureMainWindow();
    // Withdrawn with the window: after LibExit an error in a window left open gets the default box.
    if (errors::TF_Erro *window = F_Erro)
        application.setExceptionHandler(
            [window](const std::exception &error) { window->Translate(window, error); }, window);
    DataModule_Library->synchronise(handle);
}

void setReportWindowFactory(ReportWindowFactory factory)
{
    reportWindowFactory() = std::move(factory);
}

void openReportWindow(bool modal)
{
    ensureStarted();
    if (!reportWindowFactory())
        return;
    QDialog *window = reportWindowFactory()();
    app::Application::instance().adopt(window);
    lastReportWindow = window;
    OpenForm(window, modal);
}

} // namespace plugin
