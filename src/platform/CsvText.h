#pragma once
#include <string>
#include <vector>

namespace q7 {

/// A text cell for a CSV file that spreadsheets open: a text beginning with
/// "=", "+", "-", "@", a tab or a carriage return gets a leading apostrophe,
/// so a spreadsheet shows it as text and never runs it as a formula (a
/// signed number alone, such as "-5.00", stays a number); a cell
/// holding a comma, a quote or a line end is quoted. Numbers the program
/// formats itself are written as they are, not through this.
std::string csvCell(const std::string& text);

/// The text of a cell written by csvCell (the apostrophe it added taken off).
std::string csvCellText(const std::string& cell);

/// The rows of a CSV text: fields separated by commas, rows by LF, CR LF or
/// CR; a quoted field keeps commas, line ends and doubled quotes. A UTF-8
/// byte-order mark at the start is skipped; blank rows are dropped.
std::vector<std::vector<std::string>> csvRows(const std::string& text);

}  // namespace q7
