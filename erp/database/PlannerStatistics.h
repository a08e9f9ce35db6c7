#pragma once

struct sqlite3;

// The statistics SQLite's query planner reads (sqlite_stat1 of each schema file). A development
// database keeps fixed ones describing a plant after some years (about ten million boxes: shipments
// of some 1,500 boxes in 7 orders of 3 items, lots of about 33 boxes, 40 % of them traced), written
// when it is created and never gathered: the plan of every statement is then the one chosen for a
// big database from the first day on, and it cannot change as the data grows. An ANALYZE run by
// hand replaces them with gathered ones; the indexes are laid out so that the plans stay the same.
namespace erp {

// Replaces the statistics of every attached schema with the fixed ones and makes the connection's
// planner read them.
void writePlannerStatistics(sqlite3 *db);

// True when every attached schema has statistics, fixed or gathered.
bool keepsPlannerStatistics(sqlite3 *db);

// True when the statistics must be (re)written: a schema has none, or they were gathered while the
// database was much smaller than it is now (they count under a tenth of the boxes it holds), so
// that the planner would plan for the small database, e.g. scan the shipments. Cheap enough for
// every connection: it reads one statistics row and the highest key of the boxes.
bool plannerStatisticsNeedWriting(sqlite3 *db);

} // namespace erp
