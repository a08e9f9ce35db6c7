#pragma once

#include "tools/common/CommandRunner.h"

#include <QStringList>

// `r206 rows`: the report's main query for one shipment, as tab-separated text.
namespace r206tool {

using toolframe::Streams;

// Takes the arguments after "rows". Returns 0 done, 1 failed (the reason on standard error),
// 2 wrong usage.
int rows(const QStringList &args, Streams io);

QString usage();

} // namespace r206tool
