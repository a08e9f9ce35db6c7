#include "PdfCommand.h"
#include "RowsCommand.h"
#include "XlsxCommand.h"

#include <QGuiApplication>
#include <QTextStream>
#include <memory>

int main(int argc, char *argv[])
{
    // A PDF needs fonts, so a GUI application (offscreen unless the caller chose a platform).
    const bool needsFonts = argc > 1 && qstrcmp(argv[1], "pdf") == 0;
    if (needsFonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app
        = needsFonts ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const r206tool::Streams io{out, err};

    const toolframe::Tool tool{
        QStringLiteral("r206"), r206tool::usage() + r206tool::pdfUsage() + r206tool::xlsxUsage()};
    const toolframe::Commands commands{{QStringLiteral("rows"), r206tool::rows}, {QStringLiteral("pdf"), r206tool::pdf},
        {QStringLiteral("xlsx"), r206tool::xlsx}};
    return toolframe::dispatch(tool, commands, QCoreApplication::arguments().mid(1), io);
}
