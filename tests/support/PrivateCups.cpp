#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

// The backend: a raw queue hands it the document unchanged. Owned by the user running cupsd and
// closed to others, so cupsd runs it as that user (root included) and it can write the folder.
const char backend[] = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'file r206file "Unknown" "R206 test printer"'; exit 0; fi
dir=${DEVICE_URI#r206file:}
if [ -n "$6" ]; then cat "$6" > "$dir/job-$1.part"; else cat > "$dir/job-$1.part"; fi || exit 1
printf 'copies=%s\ntitle=%s\noptions=%s\n' "$4" "$3" "$5" > "$dir/job-$1.info"
mv "$dir/job-$1.part" "$dir/job-$1.pdf"
)";

QByteArray queue(const char *tag, const char *name, const QString &out, bool stopped, bool accepting)
{
    return QStringLiteral("<%1 %2>\nInfo R206 test printer\nDeviceURI r206file:%3\nState %4\nAccepting %5\n"
                          "Shared No\n</%1>\n")
        .arg(QLatin1String(tag), QLatin1String(name), out, QLatin1String(stopped ? "Stopped" : "Idle"),
            QLatin1String(accepting ? "Yes" : "No"))
        .toUtf8();
}

// Whether something accepts connections on the socket.
bool answers(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString PrivateCups::start()
{
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty())
        return QStringLiteral("cupsd not found (Debian package cups-daemon)");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QDir root(m_dir.path());
    for (const char *sub : {"conf", "bin/backend", "spool/tmp", "cache", "state", "log", "out"}) {
        if (!root.mkpath(QLatin1String(sub)))
            return QStringLiteral("cannot make %1").arg(QLatin1String(sub));
    }
    // Everything the scheduler runs but the backends comes from the installed print system.
    for (const char *sub : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"}) {
        const QString target = QStringLiteral("/usr/lib/cups/") + QLatin1String(sub);
        if (QFileInfo::exists(target))
            QFile::link(target, root.filePath(QStringLiteral("bin/")) + QLatin1String(sub));
    }
    const QString path = m_dir.path();
    const QString files = QStringLiteral("ServerRoot %1/conf\nServerBin %1/bin\nRequestRoot %1/spool\n"
                                         "TempDir %1/spool/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\nFileDevice No\n")
                              .arg(path)
        + (geteuid() == 0 ? QStringLiteral("SystemGroup root\n") : QString());
    const QString conf = QStringLiteral("LogLevel warn\nListen %1\nBrowsing No\nDefaultAuthType None\n"
                                        "WebInterface No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                        "  </Limit>\n</Policy>\n")
                             .arg(socket());
    const QByteArray printers = queue("DefaultPrinter", "r206-pdf", outputDir(), false, true)
        + queue("Printer", "r206-parada", outputDir(), true, true)
        + queue("Printer", "r206-recusa", outputDir(), false, false);
    if (!writeFile(root.filePath(QStringLiteral("conf/cups-files.conf")), files.toUtf8())
        || !writeFile(root.filePath(QStringLiteral("conf/cupsd.conf")), conf.toUtf8())
        || !writeFile(root.filePath(QStringLiteral("conf/printers.conf")), printers)
        || !writeFile(root.filePath(QStringLiteral("bin/backend/r206file")), backend,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot write the configuration");

    qputenv("CUPS_SERVER", socket().toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(cupsd,
        {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("conf/cupsd.conf")),
            QStringLiteral("-s"), root.filePath(QStringLiteral("conf/cups-files.conf"))});
    if (!m_cupsd.waitForStarted())
        return QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (answers(socket()))
            return {};
        if (m_cupsd.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd stopped: %1 %2").arg(QString::fromLocal8Bit(m_cupsd.readAll()), log());
        QThread::msleep(50);
    }
    return QStringLiteral("cupsd does not answer on %1").arg(socket());
}

PrivateCups::~PrivateCups()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
}

QString PrivateCups::waitForJob(int job, int msecs) const
{
    const QString file = QDir(outputDir()).filePath(QStringLiteral("job-%1.pdf").arg(job));
    QDeadlineTimer deadline(msecs);
    while (!QFileInfo::exists(file)) {
        if (deadline.hasExpired())
            return {};
        QThread::msleep(50);
    }
    return file;
}

QStringList PrivateCups::waitForJobs(int count, int msecs) const
{
    const QDir out(outputDir());
    QDeadlineTimer deadline(msecs);
    for (;;) {
        QStringList files = out.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
        if (files.size() >= count || deadline.hasExpired()) {
            std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
                return a.mid(4).section('.', 0, 0).toInt() < b.mid(4).section('.', 0, 0).toInt();
            });
            for (QString &file : files)
                file = out.filePath(file);
            return files;
        }
        QThread::msleep(50);
    }
}

QString PrivateCups::jobInfo(int job) const
{
    QFile file(QDir(outputDir()).filePath(QStringLiteral("job-%1.info").arg(job)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString PrivateCups::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("log/error_log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
