#pragma once

#include <QString>
#include <QTextStream>

// Loads, synchronises and releases the plug-in without showing anything, printing the parameter
// names the plug-in holds (never their values), its active language and whether any "*BDE*" row is
// left. Returns the process's exit code.
int runSmoke(const QString &databaseFolder, const QString &language, QTextStream &out, QTextStream &err);
