#include "PdfCommand.h"
#include "PrintCommand.h"
#include "RowsCommand.h"
#include "XlsxCommand.h"

#include "TerminalProgress.h"

#include <QGuiApplication>
#include <QTextStream>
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

    // Each command runs with progress on the terminal; stopped by Ctrl+C it says so and exits with the
    // interrupted status (a work that was already complete keeps its success).
    const auto watched = [](toolframe::CommandFunction command) -> toolframe::CommandFunction {
        return [command](const QStringList &args, r206tool::Streams streams) {
            int status = 0;
            {
                const tools::TerminalProgress progress;
                status = command(args, streams);
            }
            if (status != 0 && tools::TerminalProgress::interrupted()) {
                streams.err << "r206: interrupted\n";
                return tools::interruptedStatus;
            }
            return status;
        };
    };
    const toolframe::Tool tool{QStringLiteral("r206"),
        r206tool::usage() + r206tool::pdfUsage() + r206tool::printUsage() + r206tool::xlsxUsage()};
    const toolframe::Commands commands{{QStringLiteral("rows"), watched(r206tool::rows)},
        {QStringLiteral("pdf"), watched(r206tool::pdf)}, {QStringLiteral("print"), watched(r206tool::print)},
        {QStringLiteral("xlsx"), watched(r206tool::xlsx)}};
    return toolframe::dispatch(tool, commands, QCoreApplication::arguments().mid(1), io);
}
