#include "RowsCommand.h"
#include "XlsxCommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const r206tool::Streams io{out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("rows"))
        return r206tool::rows(args, io);
    if (command == QLatin1String("xlsx"))
        return r206tool::xlsx(args, io);
    if (command == QLatin1String("help") || command == QLatin1String("--help")) {
        out << r206tool::usage() << r206tool::xlsxUsage();
        return 0;
    }
    err << r206tool::usage() << r206tool::xlsxUsage();
    return 2;
}
