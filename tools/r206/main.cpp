#include "PdfCommand.h"
#include "PrintCommand.h"
#include "RowsCommand.h"
#include "XlsxCommand.h"

#include "TerminalProgress.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // A PDF needs fonts, so a GUI application (offscreen unless the caller chose a platform).
    const bool needsFonts = argc > 1 && (qstrcmp(argv[1], "pdf") == 0 || qstrcmp(argv[1], "print") == 0);
    if (needsFonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app
        = needsFonts ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const r206tool::Streams io{out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    using Command = int (*)(const QStringList &, r206tool::Streams);
    const Command run = command == QLatin1String("rows") ? r206tool::rows
        : command == QLatin1String("pdf")                ? r206tool::pdf
        : command == QLatin1String("print")              ? r206tool::print
        : command == QLatin1String("xlsx")               ? r206tool::xlsx
                                                         : nullptr;
    if (run) {
        int status = 0;
        {
            const tools::TerminalProgress progress;
            status = run(args, io);
        }
        // Stopped by Ctrl+C (a work that was already complete keeps its success).
        if (status != 0 && tools::TerminalProgress::interrupted()) {
            err << "r206: interrupted\n";
            return tools::interruptedStatus;
        }
        return status;
    }
    if (command == QLatin1String("help") || command == QLatin1String("--help")) {
        out << r206tool::usage() << r206tool::pdfUsage() << r206tool::printUsage() << r206tool::xlsxUsage();
        return 0;
    }
    err << r206tool::usage() << r206tool::pdfUsage() << r206tool::printUsage() << r206tool::xlsxUsage();
    return 2;
}
