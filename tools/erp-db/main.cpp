#include "Commands.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const erpdb::Streams io{out, err};

    const toolframe::Tool tool{QStringLiteral("erp-db"), erpdb::usage()};
    const toolframe::Commands commands{{QStringLiteral("init"), erpdb::init},
        {QStringLiteral("generate"), erpdb::generate}, {QStringLiteral("sql"), erpdb::sql}};
    return toolframe::dispatch(tool, commands, QCoreApplication::arguments().mid(1), io);
}
