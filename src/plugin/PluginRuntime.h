#pragma once

#include "platform/db/Session.h"

#include <QDialog>
#include <functional>

namespace plugin {

// Library load: module initialisations, then startUp(). Creates a QApplication when the host has none.
void onLoad();
// Library unload: when release() never ran, the application object frees what it still owns and
// the controls' finalisation complains; module finalisations last.
void onUnload();

// The plug-in's own start-up: the controls' deferred initialisation, the long-lived objects in
// their order, the short date format.
void startUp();
// What LibExit does: frees the long-lived objects in order, then the controls' finalisation.
// Once released, it does nothing until the plug-in starts again.
void release();
bool released();
// Every export calls this first. A host that unloads the plug-in and loads it again may find the
// library still mapped, its load-time start-up not run again: so after LibExit (or a start-up that
// failed) the next export runs the start-up as a load does. Throws what the start-up throws.
void ensureStarted();

// DBSync: the error window as exception handler (once it exists), then the data module's
// adoption of the host's handle (a null handle: the session table is read through an own connection).
void synchronise(db::DBHandle handle);

// Each call makes a new report window owned by the application object and opens it.
using ReportWindowFactory = std::function<QDialog *()>;
void setReportWindowFactory(ReportWindowFactory factory);
void openReportWindow(bool modal);

} // namespace plugin
