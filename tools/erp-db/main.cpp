#include "Commands.h"

#include "TerminalProgress.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const erpdb::Streams io{out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("init"))
        return erpdb::init(args, io);
    if (command == QLatin1String("generate")) {
        int status = 0;
        {
            const tools::TerminalProgress progress;
            status = erpdb::generate(args, io);
        }
        // Stopped by Ctrl+C: the shipment's transaction was rolled back.
        if (status != 0 && tools::TerminalProgress::interrupted()) {
            err << "erp-db: interrupted, nothing added\n";
            return tools::interruptedStatus;
        }
        return status;
    }
    if (command == QLatin1String("sql"))
        return erpdb::sql(args, io);
    if (command == QLatin1String("help") || command == QLatin1String("--help")) {
        out << erpdb::usage();
        return 0;
    }
    err << erpdb::usage();
    return 2;
}
