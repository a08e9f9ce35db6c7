#pragma once

// What a cell of an Excel 2007 workbook can hold, and how our values are made to fit.

#include <optional>
#include <string>
#include <string_view>

namespace sheet {

// A cell holds at most this many characters (UTF-16 code units, as the spreadsheet counts them).
inline constexpr int maxCellTextLength = 32767;
inline constexpr int maxRows = 1048576;
inline constexpr int maxColumns = 16384;

// UTF-8 text made fit for a cell: cut after maxCellTextLength characters (never inside a character),
// characters that XML cannot carry written as the spreadsheet's escape _xHHHH_, and text that
// already looks like such an escape protected (its '_' as _x005F_), so it reads back as written.
void prepareCellText(std::string &out, std::string_view utf8);

// The spreadsheet's serial number for a date-time given as days since 30/12/1899 (the fraction is
// the time): 0 stays 0 (the zero date-time); 1/1/1900 onwards as the spreadsheet counts them (it
// believes in a 29/2/1900, so days before 1/3/1900 are one less); nullopt for what it cannot show
// as a date (before 1900, after 9999, not finite).
std::optional<double> excelSerial(double days);

// Whether a number can stand in a cell as a number (finite, within the spreadsheet's range).
bool fitsNumberCell(double value);

} // namespace sheet
