#pragma once

#include "HostStart.h"

#include <QTextStream>

// Starts the host as startHost() does without showing anything, prints the parameter names the
// plug-in holds (never their values), the company its session works in (as the plug-in's lookups
// read it), its active language and whether any "*BDE*" row is left, then releases the plug-in.
// Returns the process's exit code.
int runSmoke(const HostOptions &options, QTextStream &out, QTextStream &err);
