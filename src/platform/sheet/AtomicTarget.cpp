#include "AtomicTarget.h"

#include "SheetError.h"

#include "platform/files/OutputError.h"

namespace sheet {

AtomicTarget::AtomicTarget(const QString &target)
try : m_file(target) {
} catch (const files::OutputError &error) {
    throw SheetError(error.message());
}

void AtomicTarget::commit()
{
    try {
        m_file.commit();
    } catch (const files::OutputError &error) {
        throw SheetError(error.message());
    }
}

} // namespace sheet
