#pragma once

#include "platform/files/OutputFile.h"

#include <QString>

namespace sheet {

// A workbook's file, written as files::OutputFile writes (beside the target, moved over it by
// commit(); a FIFO, a device or a read-only file is refused), its errors given as SheetError.
class AtomicTarget
{
public:
    // Creates the empty temporary file. Throws SheetError when the target cannot be written.
    explicit AtomicTarget(const QString &target);

    const QString &target() const { return m_file.target(); }
    const QString &temporaryPath() const { return m_file.temporaryPath(); }

    // Replaces the target with the temporary file. Throws SheetError; the temporary file goes with
    // this object.
    void commit();

private:
    files::OutputFile m_file;
};

} // namespace sheet
