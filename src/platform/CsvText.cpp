/*
 * Writes and reads the cells of the CSV files that results are kept in. csvCell guards text
 * against being run as a spreadsheet formula and quotes it when needed, and csvCellText takes off
 * the guard when reading. csvRows splits a whole text into rows of raw fields, which callers then
 * pass through csvCellText.
 */
#include "platform/CsvText.h"

namespace q7 {

namespace {
bool formulaLead(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

bool digit(char c) { return c >= '0' && c <= '9'; }

/// A signed decimal number and nothing else ("-5.00", "+1.5e3"): a
/// spreadsheet reads it as that number, never as a formula.
bool plainNumber(const std::string& t) {
  // A sign counts only when more text follows, so "-" alone has no digits and fails.
  size_t i = t.size() > 1 && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  size_t digits = 0;
  for (; i < t.size() && digit(t[i]); ++i) ++digits;
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && digit(t[i]); ++i) ++digits;
  }
  // "." fails here, while "5." and ".5" both pass.
  if (digits == 0) return false;
  // An exponent needs at least one digit: "1e" fails, "1e-3" passes.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t exponent = 0;
    for (; i < t.size() && digit(t[i]); ++i) ++exponent;
    if (exponent == 0) return false;
  }
  // Anything left over fails, so "-5 kg" is not a number and gets the apostrophe.
  return i == t.size();
}
}  // namespace

std::string csvCell(const std::string& text) {
  // "-5.00" stays as it is, while "=1+1" becomes "'=1+1"; the apostrophe is added before quoting,
  // so it ends up inside the quotes.
  std::string s = !text.empty() && formulaLead(text.front()) && !plainNumber(text) ? "'" + text : text;
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    // A quote inside the cell is doubled: a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csvCellText(const std::string& cell) {
  // The first character is taken off only when it is an apostrophe followed by a formula lead; any
  // other text is returned unchanged.
  if (cell.size() >= 2 && cell.front() == '\'' && formulaLead(cell[1])) return cell.substr(1);
  return cell;
}

std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool any = false;  // the row has a field or a separator
  size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // A row is kept only if it had a field or a separator, so blank lines are dropped; a line
  // holding only "," gives two empty fields.
  const auto endRow = [&] {
    if (any) {
      row.push_back(std::move(field));
      rows.push_back(std::move(row));
    }
    row.clear();
    field.clear();
    any = false;
  };
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        // The closing quote only ends quoting; characters after it are added to the same field.
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CR LF ends one row, not two; a lone CR also ends a row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else {
      field += c;
      any = true;
    }
  }
  // This closes a last row that has no line end; after a final newline `any` is false, so no empty
  // row is added.
  endRow();
  return rows;
}

}  // namespace q7
