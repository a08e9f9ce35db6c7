#include "QueryToSheet.h"

#include "platform/db/LongWork.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/sheet/Workbook.h"

#include <vector>

namespace framework {

void writeQueryRows(db::Query &query, sheet::Worksheet &sheet)
{
    query.first();
    const int fields = query.fieldCount();
    std::vector<db::Field *> columns;
    columns.reserve(std::size_t(fields));
    for (int c = 0; c < fields; ++c) {
        columns.push_back(&query.field(c));
        sheet.setText(c, 0, columns.back()->displayLabel());
    }
    const qint64 rows = query.recordCount();
    for (int row = 1; !query.eof(); ++row, query.next()) {
        if (row % 64 == 1)
            db::reportWork("Gravando linhas: %1 de %2", row - 1, rows);
        for (int c = 0; c < fields; ++c) {
            const db::Field &field = *columns[std::size_t(c)];
            // One read of the value; the field's own conversions only where it is not yet of its type.
            const QVariant value = query.valueAt(query.recNo(), c);
            const bool null = !value.isValid() || value.isNull();
            switch (field.dataType()) {
            case db::FieldType::Float:
                sheet.setFloat(c, row, null ? 0.0 : value.typeId() == QMetaType::Double ? value.toDouble() : field.asFloat());
                break;
            case db::FieldType::Integer:
                sheet.setInteger64(c, row,
                    null ? 0 : value.typeId() == QMetaType::LongLong ? value.toLongLong() : field.asInteger());
                break;
            case db::FieldType::Date:
            case db::FieldType::DateTime:
                sheet.setDateTime(c, row,
                    null                                           ? 0.0
                        : value.typeId() == QMetaType::QDateTime ? format::toDays(value.toDateTime())
                                                                 : format::toDays(field.asDateTime()));
                break;
            case db::FieldType::Text:
            case db::FieldType::Unknown:
                sheet.setText(c, row,
                    null                                   ? QString()
                        : field.displayFormat().isEmpty() ? value.toString()
                                                          : field.displayText());
                break;
            }
        }
    }
}

void exportQueryToWorkbook(db::Query &query, sheet::Workbook &workbook, const QString &fileName)
{
    sheet::Worksheet &first = workbook.sheet(0);
    first.clear();
    workbook.setFileName(fileName);
    workbook.add();
    first.setName(QStringLiteral("Relatório"));
    writeQueryRows(query, first);
    workbook.save();
}

} // namespace framework
