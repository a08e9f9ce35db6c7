/* The benchmark's cells, one formula per column, shared by the export benchmark and the plain C
 * writer so both write the same values: 6 integers, 6 floats, 6 dates (2 with a time), 6 texts. */
#ifndef BENCH_CELLS_H
#define BENCH_CELLS_H

#include <stdio.h>

enum { BENCH_COLUMNS = 24 };

/* Column kinds in order: 'I' integer, 'F' float, 'D' date, 'T' date with time, 'S' text. */
static const char bench_kinds[BENCH_COLUMNS + 1] = "IIIIIIFFFFFFDDDDTTSSSSSS";

static inline long long bench_integer(int column, long long i)
{
    switch (column) {
    case 0: return i;
    case 1: return i * 3 + 1;
    case 2: return i % 97;
    case 3: return i * 1000;
    case 4: return i % 7;
    default: return 100000 - i;
    }
}

static inline double bench_float(int column, long long i)
{
    switch (column) {
    case 6: return (double)i * 0.125;
    case 7: return (double)i / 3.0;
    case 8: return 20 + (double)(i % 97) * 0.125;
    case 9: return (double)i * 1.1;
    case 10: return (double)(i % 1000) * 0.001;
    default: return -(double)i * 2.5;
    }
}

/* Days since 30/12/1899: 1/1/2026 onwards, a whole second of the day for the two with a time. */
static inline double bench_days(int column, long long i)
{
    const double day = 46023 + (double)((i + column) % 400);
    return bench_kinds[column] == 'T' ? day + (double)((i * 7 + column) % 86400) / 86400.0 : day;
}

static inline int bench_text(int column, long long i, char *out, size_t size)
{
    switch (column) {
    case 18: return snprintf(out, size, "CORTE BOVINO DESOSSADO CONGELADO %lld", i % 5000);
    case 19: return snprintf(out, size, "LOTE-%lld", i % 997);
    case 20: return snprintf(out, size, "SIF %lld - 01", i % 3000);
    case 21: return snprintf(out, size, "BR%013lld", 105000000000LL + i);
    case 22: return snprintf(out, size, "Frigor\xc3\xad" "fico Campos de Cima Ltda.");
    default: return snprintf(out, size, "CX-%lld", i);
    }
}

#endif
