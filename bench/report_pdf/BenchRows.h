#pragma once

// The benchmark's rows: one shipment of N detail rows over P products, as the main query gives them.
// reportlab_peer.py builds the same values from the same formulas.

#include "platform/report/Cursor.h"

#include <memory>

namespace bench {

std::unique_ptr<report::TableCursor> shipmentRows(int rows, int products);

} // namespace bench
