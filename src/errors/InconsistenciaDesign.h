#pragma once

// The printable list of accounting inconsistencies (report Relatorio) as plain data.

#include "platform/report/Design.h"

class QObject;

namespace report {
class Report;
}

namespace errors {

// A4 portrait; the header with the title, the company and period lines (pplbEmpresa, pplbPeriodo,
// filled before each print) and the headings; one detail row per inconsistency, the whole
// description wrapped at words and growing downwards; the footer with the issue date and page.
report::Design relatorioDesign();

// The report named Relatorio; the caller gives it its rows.
report::Report *createRelatorio(QObject *parent);

} // namespace errors
