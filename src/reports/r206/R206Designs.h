#pragma once

// The two print models of the R206 report over the main query's rows.

#include "platform/report/Design.h"

class QObject;

namespace report {
class Report;
}

namespace r206 {

// Model "SIF" (RB_Relatorio): the traceability annex with its footnotes.
report::Design relatorioDesign();
// Model "Conferência" (rb_conferencia): the check list of the traced reception.
report::Design conferenciaDesign();

// The reports, named as the window knows them; the caller gives them their rows.
report::Report *createRelatorio(QObject *parent);
report::Report *createConferencia(QObject *parent);

// The SIF summary's eight footnotes, one paragraph each.
QString sifFootnotes();

// The text of a product heading: "Produto " + number + ": " + description.
QString productHeading(int number, const QString &description);

// Numbers the product headings as the report prints them: "Produto " + n + ": " + DESCRICAO_PRODUTO
// in the named label, n counting from 1 in every print.
void numberProductHeadings(report::Report &report, const QString &labelName);

} // namespace r206
