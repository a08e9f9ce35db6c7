#pragma once

#include "json/FieldMappingList.h"

namespace json {

// Builds the five lists, in order. Run once at library load; a second call while they exist
// leaves them as they are.
void initializeFieldMappings();

// Frees the five lists in order, each entry's mapping first to last; an error while freeing one
// entry is swallowed. Harmless when nothing is built. `beforeDestroy`, when given, is called with each
// entry just before its mapping is freed, and may throw.
void finalizeFieldMappings(const FieldMappingList::BeforeDestroy &beforeDestroy = {});

// The lists; null before initializeFieldMappings() and after finalizeFieldMappings().
// Bank-slip and payer fields, keyed by data-set column (empty when no column feeds the field).
const FieldMappingList *MapaCamposTitulo();
// The print option, keyed by data-set column.
const FieldMappingList *MapaCamposImpressao();
// Beneficiary, bank-account and collection-agreement fields, keyed by JSON field name.
const FieldMappingList *MapaCamposCedente();
const FieldMappingList *MapaCamposConta();
const FieldMappingList *MapaCamposConvenio();

} // namespace json
