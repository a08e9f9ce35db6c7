#pragma once

#include <QString>
#include <QTextStream>
#include <optional>

// Loads, synchronises and releases the plug-in without showing anything, printing the parameter
// names the plug-in holds (never their values), its active language and whether any "*BDE*" row is
// left. `database` is chosen as hostDatabaseFolder() does. Returns the process's exit code.
int runSmoke(const std::optional<QString> &database, const QString &language, QTextStream &out, QTextStream &err);
