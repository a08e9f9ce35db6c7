// erp-host: a small stand-in for the ERP host program.
//   erp-host [--db DIR|ALIAS] [--company N] [--language TEXT] [--smoke] [--quit-after SECONDS] [--open-report]
#include "HostStart.h"
#include "HostWindow.h"
#include "SmokeRun.h"
#include "erp/database/DevDatabase.h"
#include "platform/db/DatabaseError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

constinit QtMessageHandler previousHandler = nullptr;

// The offscreen platform of headless runs has no window manager to pass a window's size limits to,
// and says so for every window of fixed size; nothing is lost, so only that message is left out.
void withoutOffscreenSizeHints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = [&] {
        for (int i = 1; i < argc; ++i)
            if (qstrcmp(argv[i], "--smoke") == 0)
                return true;
        return false;
    }();
    // Headless runs need no display.
    if (smoke
        || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("erp-host"));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        previousHandler = qInstallMessageHandler(withoutOffscreenSizeHints);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in ERP host for the R206 plug-in."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"),
        QStringLiteral("Development database folder or alias (default: the installation's server alias)."),
        QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("company"),
        QStringLiteral("Company of the session (default: default_company in the settings' [host], else the first "
                       "company the user may use)."),
        QStringLiteral("N")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("Value of the LANGUAGE row the host writes."),
        QStringLiteral("TEXT"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("smoke"), QStringLiteral("Load, synchronise and release the plug-in headless.")});
    parser.addOption({QStringLiteral("quit-after"),
        QStringLiteral("Quit by itself after that many seconds (unattended runs)."), QStringLiteral("SECONDS")});
    parser.addOption({QStringLiteral("open-report"),
        QStringLiteral("Open the R206 report window (not modal) as soon as the host is up.")});
    parser.process(application);

    erp::installDevelopmentDatabase();
    HostOptions options;
    if (parser.isSet(QStringLiteral("db")))
        options.database = parser.value(QStringLiteral("db"));
    if (parser.isSet(QStringLiteral("company")))
        options.company = parser.value(QStringLiteral("company"));
    options.language = parser.value(QStringLiteral("language"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.isSet(QStringLiteral("smoke")))
        return runSmoke(options, out, err);

    try {
        StartedHost host = startHost(options);
        HostWindow window(*host.session, *host.plugin, options.language);
        window.show();
        if (parser.isSet(QStringLiteral("open-report")))
            QTimer::singleShot(
                0, &window, [&window] { window.findChild<QPushButton *>(QStringLiteral("OpenModeless"))->click(); });
        if (parser.isSet(QStringLiteral("quit-after")))
            QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt() * 1000, &window, &QWidget::close);
        return application.exec();
    } catch (const db::DatabaseError &e) {
        err << "erp-host: " << e.message() << '\n';
    } catch (const std::exception &e) {
        err << "erp-host: " << e.what() << '\n';
    }
    return 1;
}
