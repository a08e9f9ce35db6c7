#include "PdfCommand.h"
#include "PrintCommand.h"
#include "RowsCommand.h"
#include "XlsxCommand.h"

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
    if (command == QLatin1String("rows"))
        return r206tool::rows(args, io);
    if (command == QLatin1String("pdf"))
        return r206tool::pdf(args, io);
    if (command == QLatin1String("print"))
        return r206tool::print(args, io);
    if (command == QLatin1String("xlsx"))
        return r206tool::xlsx(args, io);
    if (command == QLatin1String("help") || command == QLatin1String("--help")) {
        out << r206tool::usage() << r206tool::pdfUsage() << r206tool::printUsage() << r206tool::xlsxUsage();
        return 0;
    }
    err << r206tool::usage() << r206tool::pdfUsage() << r206tool::printUsage() << r206tool::xlsxUsage();
    return 2;
}
