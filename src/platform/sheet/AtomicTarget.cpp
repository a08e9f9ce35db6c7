#include "AtomicTarget.h"

#include "SheetError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace sheet {

namespace {

QString resolvedTarget(const QString &target)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString linked = info.symLinkTarget();
        if (!linked.isEmpty())
            return linked;
    }
    return info.absoluteFilePath();
}

} // namespace

AtomicTarget::AtomicTarget(const QString &target)
{
    if (target.isEmpty())
        throw SheetError(QStringLiteral("No file name given"));
    m_target = resolvedTarget(target);
    const QFileInfo info(m_target);
    if (info.isDir())
        throw SheetError(QStringLiteral("'%1' is a folder").arg(target));
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        throw SheetError(QStringLiteral("The folder of '%1' does not exist").arg(target));

    // QFile::NewOnly creates with 0666 less the umask, as any new file of the user.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder.filePath(QStringLiteral(".%1.%2.tmp")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporary = candidate;
            return;
        }
        if (file.error() != QFileDevice::OpenError || QFileInfo::exists(candidate) == false)
            throw SheetError(QStringLiteral("Cannot write in the folder of '%1': %2").arg(target, file.errorString()));
    }
    throw SheetError(QStringLiteral("Cannot create a temporary file beside '%1'").arg(target));
}

AtomicTarget::~AtomicTarget()
{
    if (!m_committed && !m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

void AtomicTarget::commit()
{
    if (m_committed)
        return;
    if (QFileInfo(m_target).isFile())
        QFile::setPermissions(m_temporary, QFile::permissions(m_target));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(m_temporary.toStdU16String()),
        std::filesystem::path(m_target.toStdU16String()), error);
    if (error) {
        QFile::remove(m_temporary);
        throw SheetError(QStringLiteral("Cannot replace '%1': %2")
                .arg(m_target, QString::fromLocal8Bit(error.message().c_str())));
    }
    m_committed = true;
}

} // namespace sheet
