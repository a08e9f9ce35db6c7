#pragma once

#include "RowsCommand.h"

// `r206 xlsx`: the report's main query for one shipment, as an Excel 2007 workbook.
namespace r206tool {

// Takes the arguments after "xlsx". Returns 0 done, 1 failed (the reason on standard error; the
// file is then left as it was), 2 wrong usage.
int xlsx(const QStringList &args, Streams io);

QString xlsxUsage();

} // namespace r206tool
