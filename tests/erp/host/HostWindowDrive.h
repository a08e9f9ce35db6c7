#pragma once

#include <QString>

// The demo host as a user first meets it, on a database with the demo seed: started as erp-host
// starts, the R206 window opened from the host (not modal) shows the session's company and today's
// date, F3 finds the shipment departing today, and the preview shows its report; the host's "Sair"
// unloads the plug-in. Fails the running test (QVERIFY) where that does not hold. The plug-in loads
// once per process: one call per test program.
void driveHostWindow(const QString &database, const QString &pluginPath);
