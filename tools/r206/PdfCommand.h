#pragma once

#include "RowsCommand.h"

// `r206 pdf`: the report of one shipment written to a PDF file, made as the window makes it.
namespace r206tool {

// Takes the arguments after "pdf". Returns 0 written, 1 failed or nothing to print (the reason on
// standard error), 2 wrong usage. Needs a QGuiApplication (fonts).
int pdf(const QStringList &args, Streams io);

QString pdfUsage();

} // namespace r206tool
