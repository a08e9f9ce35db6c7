#pragma once

#include "tools/common/CommandRunner.h"

#include <QStringList>

// The commands of erp-db. Each takes the arguments after its name and returns the exit code:
// 0 done, 1 failed (the reason on standard error), 2 wrong usage.
namespace erpdb {

using toolframe::Streams;

int init(const QStringList &args, Streams io);
int generate(const QStringList &args, Streams io);
int sql(const QStringList &args, Streams io);

QString usage();

} // namespace erpdb
