#pragma once

#include <QString>

// The report's main query written by hand in SQLite's own dialect over the attached schema files:
// explicit LEFT JOINs, CASE, coalesce, date(), printf, and the traceability code spelled out as
// the development database's routine formats it ("SIF <establishment> - <company, 2 digits> -
// <dd/mm/yyyy>", null when any part is null). Company and shipment are written in as numbers.
// Same 24 columns in the same order; dates stay ISO-8601 text.
QString handWrittenMainQuery(qint64 company, qint64 shipment);
