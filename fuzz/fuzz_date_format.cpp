// Oracle date format models and texts read with them: the first line is the model, the rest the
// text. A model that compiles reads the text; a date it reads is written back with the model.
#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/DateCore.h"

using db::oracle::DateFormat;
using db::oracle::DateParts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString model = QString::fromUtf8(lineEnd < 0 ? input : input.left(lineEnd));
    const QByteArray text = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    try {
        const DateFormat format(model);
        DateParts parts;
        QString message;
        if (format.parse(text, parts, message) == 0) {
            (void)format.format(parts);
            char buffer[64];
            (void)format.formatFast(parts, buffer);
            (void)db::oracle::canonicalText(parts);
        }
    } catch (const db::DatabaseError &) {
        // ORA-01821 and the like: an answer, not a finding
    }
    return 0;
}
