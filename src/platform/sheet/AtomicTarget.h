#pragma once

#include <QString>

namespace sheet {

// A file written under a temporary name in the target's folder and moved over the target only by
// commit(), so a failed or interrupted write leaves neither a half-written file nor a lost old one.
// The temporary file gets the permissions a new file would get (the user's umask), or those of the
// file it replaces; a symbolic link is followed to the file it names.
class AtomicTarget
{
public:
    // Creates the empty temporary file. Throws SheetError when the target is a folder, its folder
    // does not exist or cannot be written.
    explicit AtomicTarget(const QString &target);
    ~AtomicTarget(); // removes the temporary file unless committed
    AtomicTarget(const AtomicTarget &) = delete;
    AtomicTarget &operator=(const AtomicTarget &) = delete;

    const QString &target() const { return m_target; }
    const QString &temporaryPath() const { return m_temporary; }

    // Replaces the target with the temporary file. Throws SheetError (the temporary file is removed).
    void commit();

private:
    QString m_target;
    QString m_temporary;
    bool m_committed = false;
};

} // namespace sheet
