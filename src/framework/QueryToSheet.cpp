#include "QueryToSheet.h"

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
    for (int row = 1; !query.eof(); ++row, query.next()) {
        for (int c = 0; c < fields; ++c) {
            const db::Field &field = *columns[std::size_t(c)];
            switch (field.dataType()) {
            case db::FieldType::Float:
                sheet.setFloat(c, row, field.asFloat()); // null reads as 0
                break;
            case db::FieldType::Integer:
                sheet.setInteger64(c, row, field.asInteger());
                break;
            case db::FieldType::Date:
            case db::FieldType::DateTime:
                sheet.setDateTime(c, row, field.isNull() ? 0.0 : format::toDays(field.asDateTime()));
                break;
            case db::FieldType::Text:
            case db::FieldType::Unknown:
                sheet.setText(c, row, field.displayText());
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
