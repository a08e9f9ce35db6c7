#include "OutputFile.h"

#include "OutputError.h"
#include "OutputTarget.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

OutputFile::OutputFile(const QString &target) : m_shownName(target)
{
    if (target.isEmpty())
        throw OutputError(QStringLiteral("No file name given"));
    m_target = resolvedOutputPath(target);
    checkOutputTarget(m_target, m_shownName);
    removeStaleTemporaries(m_target);
    // QFile::NewOnly creates with 0666 less the umask, as any new file of the user, and never
    // opens what is already there.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = temporaryNameFor(m_target, QRandomGenerator::global()->generate());
        m_file.setFileName(candidate);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporary = candidate;
            return;
        }
        if (errno != EEXIST)
            fail(QStringLiteral("Cannot write in the folder of '%1'").arg(m_shownName), errno);
    }
    throw OutputError(QStringLiteral("Cannot create a temporary file beside '%1'").arg(m_shownName));
}

OutputFile::~OutputFile()
{
    if (!m_committed && !m_temporary.isEmpty()) {
        m_file.close();
        QFile::remove(m_temporary);
    }
}

void OutputFile::fail(const QString &what, int error)
{
    throw OutputError(error != 0 ? what + QStringLiteral(": ") + systemErrorText(error) : what);
}

void OutputFile::commit()
{
    if (m_committed)
        return;
    const QString cannot = QStringLiteral("Cannot write '%1'").arg(m_shownName);
    // A write that failed on the way, buffered data, then what the system still holds: a full disk
    // may show at any of these.
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        throw OutputError(cannot + QStringLiteral(": ") + m_file.errorString());
    const int fd = m_file.handle();
    if (::fsync(fd) != 0)
        fail(cannot, errno);
    // The target may have changed since it was checked: a FIFO put there is not replaced either.
    checkOutputTarget(m_target, m_shownName);
    struct stat old;
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0) {
        // The superuser's save leaves the file its owner's.
        if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            fail(cannot, errno);
        ::fchmod(fd, old.st_mode & 0777);
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        throw OutputError(cannot + QStringLiteral(": ") + m_file.errorString());
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        fail(QStringLiteral("Cannot replace '%1'").arg(m_shownName), errno);
    m_committed = true;
}

} // namespace files
