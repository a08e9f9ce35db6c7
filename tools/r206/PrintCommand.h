#pragma once

#include "RowsCommand.h"

// `r206 print`: the report of one shipment sent to a printer of the print system, for scheduled
// printing, made as the window makes it.
namespace r206tool {

// Takes the arguments after "print". Returns 0 when the print system took the job (its number on
// standard output), 1 failed or nothing to print (the reason on standard error), 2 wrong usage.
int print(const QStringList &args, Streams io);

QString printUsage();

} // namespace r206tool
