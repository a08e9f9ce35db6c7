#include "Commands.h"

#include "TerminalProgress.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const erpdb::Streams io{out, err};

    // Stopped by Ctrl+C: the shipment's transaction was rolled back.
    const auto generate = [](const QStringList &args, erpdb::Streams streams) {
        int status = 0;
        {
            const tools::TerminalProgress progress;
            status = erpdb::generate(args, streams);
        }
        if (status != 0 && tools::TerminalProgress::interrupted()) {
            streams.err << "erp-db: interrupted, nothing added\n";
            return tools::interruptedStatus;
        }
        return status;
    };
    const toolframe::Tool tool{QStringLiteral("erp-db"), erpdb::usage()};
    const toolframe::Commands commands{{QStringLiteral("init"), erpdb::init},
        {QStringLiteral("generate"), generate}, {QStringLiteral("sql"), erpdb::sql}};
    return toolframe::dispatch(tool, commands, QCoreApplication::arguments().mid(1), io);
}
