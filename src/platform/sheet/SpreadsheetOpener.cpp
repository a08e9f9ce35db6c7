#include "SpreadsheetOpener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace sheet {

OpenerChain OpenerChain::standard()
{
    return {{QStringLiteral("xdg-open")}, {QStringLiteral("soffice"), QStringLiteral("libreoffice")}};
}

namespace {

struct Attempt : std::enable_shared_from_this<Attempt>
{
    QString file;
    std::function<void()> onFailure;
    QStringList desktopOpeners;
    QStringList programs;

    // The next desktop opener, or the programs when none is left.
    void next()
    {
        while (!desktopOpeners.isEmpty()) {
            const QString executable = QStandardPaths::findExecutable(desktopOpeners.takeFirst());
            if (!executable.isEmpty()) {
                runDesktopOpener(executable);
                return;
            }
        }
        for (const QString &name : std::as_const(programs)) {
            const QString executable = QStandardPaths::findExecutable(name);
            if (!executable.isEmpty() && QProcess::startDetached(executable, {file}))
                return;
        }
        if (onFailure)
            std::exchange(onFailure, nullptr)();
    }

    // Its exit code tells whether it found an application; the process lives with the program's
    // application object, not with a window that may close meanwhile.
    void runDesktopOpener(const QString &executable)
    {
        auto *process = new QProcess(QCoreApplication::instance());
        process->setProgram(executable);
        process->setArguments({file});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        auto self = shared_from_this();
        auto done = std::make_shared<bool>(false);
        QObject::connect(process, &QProcess::finished, process,
            [self, done, process](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (std::exchange(*done, true))
                    return;
                if (status != QProcess::NormalExit || exitCode != 0)
                    self->next();
            });
        QObject::connect(process, &QProcess::errorOccurred, process, [self, done, process](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart || std::exchange(*done, true))
                return;
            process->deleteLater();
            self->next();
        });
        process->start();
    }
};

} // namespace

void openSpreadsheet(const QString &file, std::function<void()> onFailure, const OpenerChain &chain)
{
    auto attempt = std::make_shared<Attempt>();
    attempt->file = QFileInfo(file).absoluteFilePath();
    attempt->onFailure = std::move(onFailure);
    attempt->desktopOpeners = chain.desktopOpeners;
    attempt->programs = chain.spreadsheetPrograms;
    attempt->next();
}

} // namespace sheet
