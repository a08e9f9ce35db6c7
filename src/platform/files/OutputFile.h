#pragma once

#include <QFile>
#include <QString>

namespace files {

// A file written under a temporary name beside its target and moved over the target only by
// commit(): a failed or interrupted write leaves neither a half-written file nor a lost old one.
// The target is the end of its chain of symbolic links; what is not a regular file is refused,
// never replaced (an export cannot be streamed into a pipe or device without losing the guarantee
// that only a complete file takes the target's place). The new file keeps the replaced file's
// permissions (and owner, when written by the superuser); a new target gets the user's umask.
// Errors are OutputError, with the system's reason ("No space left on device").
class OutputFile
{
public:
    // Checks the target, removes stale temporaries of it and creates the empty temporary.
    explicit OutputFile(const QString &target);
    ~OutputFile(); // removes the temporary unless committed
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    const QString &target() const { return m_target; } // the resolved path
    const QString &temporaryPath() const { return m_temporary; }
    // The temporary, open for writing; a writer that opens temporaryPath() itself may ignore it.
    QFile &device() { return m_file; }

    // Flushes the temporary to the disk and moves it over the target.
    void commit();

private:
    [[noreturn]] void fail(const QString &what, int error);

    QString m_shownName;
    QString m_target;
    QString m_temporary;
    QFile m_file;
    bool m_committed = false;
};

} // namespace files
