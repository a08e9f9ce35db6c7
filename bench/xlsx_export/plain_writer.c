/* bench-xlsx-plain ROWS FILE
 * The same cells as the export benchmark, written straight with libxlsxwriter in its constant-memory
 * mode; prints the seconds from the first call to the file closed (wall clock, then processor time)
 * and its peak resident size in kB. */
#include "bench_cells.h"

#include <stdlib.h>
#include <time.h>
#include <xlsxwriter.h>

static long peak_kb(void)
{
    char line[256];
    long kb = -1;
    FILE *status = fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    fclose(status);
    return kb;
}

static double clock_seconds(clockid_t id)
{
    struct timespec t;
    clock_gettime(id, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const long long rows = atoll(argv[1]);
    const double start = clock_seconds(CLOCK_MONOTONIC);
    const double start_cpu = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL, .use_zip64 = LXW_TRUE};
    lxw_workbook *book = workbook_new_opt(argv[2], &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Relat\xc3\xb3rio");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format *date_time = workbook_add_format(book);
    format_set_num_format(date_time, "dd/mm/yyyy hh:mm:ss");
    char text[128];
    for (int c = 0; c < BENCH_COLUMNS; ++c) {
        snprintf(text, sizeof text, "C%02d", c);
        worksheet_write_string(sheet, 0, (lxw_col_t)c, text, NULL);
    }
    for (long long i = 0; i < rows; ++i) {
        const lxw_row_t row = (lxw_row_t)(i + 1);
        for (int c = 0; c < BENCH_COLUMNS; ++c) {
            switch (bench_kinds[c]) {
            case 'I': worksheet_write_number(sheet, row, (lxw_col_t)c, (double)bench_integer(c, i), NULL); break;
            case 'F': worksheet_write_number(sheet, row, (lxw_col_t)c, bench_float(c, i), NULL); break;
            case 'D': worksheet_write_number(sheet, row, (lxw_col_t)c, bench_days(c, i), date); break;
            case 'T': worksheet_write_number(sheet, row, (lxw_col_t)c, bench_days(c, i), date_time); break;
            default:
                bench_text(c, i, text, sizeof text);
                worksheet_write_string(sheet, row, (lxw_col_t)c, text, NULL);
            }
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        return 1;
    printf("%.3f %.3f %ld\n", clock_seconds(CLOCK_MONOTONIC) - start,
           clock_seconds(CLOCK_PROCESS_CPUTIME_ID) - start_cpu, peak_kb());
    return 0;
}
