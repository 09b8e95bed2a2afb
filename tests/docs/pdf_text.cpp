/*
 * Extracts a PDF's text as positioned lines. objects() splits the file into numbered objects,
 * keeping each one's dictionary text and its stream, inflated when needed. pdfLines walks the
 * /Kids of /Pages objects and resolves each page's /Resources and /Contents. It builds a
 * glyph-code-to-UTF-8 map per font from the ToUnicode CMaps, and glyphs() runs the content
 * stream's operators to place each glyph. Glyphs within 1 pt of a row's first baseline form one
 * line, sorted left to right. A missing page, resources or content object empties the whole
 * result.
 */
#include "docs/pdf_text.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace q7::test {

namespace {

// One indirect object; stream already holds the inflated bytes when dict names /FlateDecode.
struct Object {
  std::string dict;    ///< the text before "stream", or the whole object
  std::string stream;  ///< raw stream bytes
};

// Inflates in 64 KiB chunks, appending only the filled part of each. The loop stops on any code
// but Z_OK, and only Z_STREAM_END returns data, so truncated or corrupt input gives an empty
// string rather than partial text.
std::string inflate(const std::string& in) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  std::string out;
  std::array<char, 65536> buf{};
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf.data());
    z.avail_out = static_cast<uInt>(buf.size());
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf.data(), buf.size() - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

/// The integer after `key` in a dictionary, or -1; `ref` tells whether it is
/// "N 0 R".
long numberAfter(const std::string& dict, const std::string& key, bool* ref = nullptr) {
  size_t at = dict.find(key);
  while (at != std::string::npos) {
    const size_t after = at + key.size();
    // "/Length" must not match "/Length1".
    if (after < dict.size() && !std::isalnum(static_cast<unsigned char>(dict[after]))) break;
    at = dict.find(key, after);
  }
  // A key seen only as the prefix of a longer name, or ending the dictionary, counts as absent.
  if (at == std::string::npos) return -1;
  const char* p = dict.c_str() + at + key.size();
  char* end = nullptr;
  const long n = std::strtol(p, &end, 10);
  if (end == p) return -1;
  long gen = 0;
  char* end2 = nullptr;
  // The second number is read only to see whether one follows. For "/Length 12 0 R", n is 12, end2
  // passes "0" and q lands on 'R', so ref is true. For "/Length 12 >>", strtol converts nothing,
  // end2 equals end and ref is false.
  gen = std::strtol(end, &end2, 10);
  (void)gen;
  const char* q = end2;
  while (*q == ' ') ++q;
  if (ref) *ref = end2 != end && *q == 'R';
  return n;
}

std::map<long, Object> objects(const std::string& pdf) {
  std::map<long, Object> objs;
  size_t pos = 0;
  while (true) {
    // Only generation-0 objects are found; the id is the run of digits just before " 0 obj".
    const size_t obj = pdf.find(" 0 obj", pos);
    if (obj == std::string::npos) break;
    size_t start = obj;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(pdf[start - 1]))) --start;
    const long id = std::strtol(pdf.c_str() + start, nullptr, 10);
    const size_t body = obj + 6;
    const size_t streamAt = pdf.find("stream", body);
    const size_t endObj = pdf.find("endobj", body);
    Object o;
    // A "stream" keyword before "endobj" marks a stream object; otherwise the whole body is the
    // dictionary.
    if (streamAt != std::string::npos && streamAt < endObj) {
      o.dict = pdf.substr(body, streamAt - body);
      size_t data = streamAt + 6;
      // Skips the end-of-line after "stream", either CR LF or LF, so the data starts at its first
      // byte.
      if (pdf[data] == '\r') ++data;
      if (pdf[data] == '\n') ++data;
      bool ref = false;
      long length = numberAfter(o.dict, "/Length", &ref);
      // Reads the number that follows "\nN 0 obj", so "/Length 7 0 R" with "\n7 0 obj 1234" gives
      // 1234.
      if (ref) {
        // The length object comes later; read it where it stands.
        const std::string key = "\n" + std::to_string(length) + " 0 obj";
        const size_t l = pdf.find(key);
        length = l == std::string::npos ? -1 : std::strtol(pdf.c_str() + l + key.size(), nullptr, 10);
      }
      // Without a usable length, the data runs up to "endstream", trailing end-of-line bytes
      // included.
      if (length < 0) {
        length = static_cast<long>(pdf.find("endstream", data) - data);
      }
      o.stream = pdf.substr(data, static_cast<size_t>(length));
      if (o.dict.find("/FlateDecode") != std::string::npos) o.stream = inflate(o.stream);
      // Scanning resumes after the stream data, so bytes inside it that spell " 0 obj" are not
      // read as objects.
      pos = pdf.find("endobj", data + static_cast<size_t>(length));
    } else {
      o.dict = pdf.substr(body, endObj - body);
      pos = endObj;
    }
    // An object whose "endobj" is not found is dropped, and the scan stops there.
    if (pos == std::string::npos) break;
    // A later object with the same id replaces the earlier one.
    objs[id] = std::move(o);
  }
  return objs;
}

// Encodes a code point in one to four bytes; 0xE9 gives C3 A9 (0xC0|3, then 0x80|0x29).
void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

/// UTF-16BE hex digits as UTF-8; a tab (a space's glyph may map to it) is a space.
std::string utf16Hex(const std::string& hex) {
  std::vector<unsigned> units;
  // Each group of four hex digits is one UTF-16 unit; a shorter trailing group is ignored.
  for (size_t i = 0; i + 4 <= hex.size(); i += 4) units.push_back(std::stoul(hex.substr(i, 4), nullptr, 16));
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    unsigned cp = units[i];
    // A high surrogate joins the next unit: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    appendUtf8(out, cp == '\t' ? ' ' : cp);
  }
  return out;
}

/// The hex strings <…> of a text, in order.
std::vector<std::string> hexStrings(const std::string& s, size_t from, size_t to) {
  std::vector<std::string> out;
  // Each '<' opens a string that ends at the next '>'. i jumps to that '>', so the contents are
  // not scanned again.
  for (size_t i = from; i < to; ++i) {
    if (s[i] != '<') continue;
    const size_t e = s.find('>', i);
    out.push_back(s.substr(i + 1, e - i - 1));
    i = e;
  }
  return out;
}

/// A ToUnicode CMap: glyph code to UTF-8.
std::map<unsigned, std::string> toUnicode(const std::string& cmap) {
  std::map<unsigned, std::string> map;
  size_t pos = 0;
  while ((pos = cmap.find("beginbfrange", pos)) != std::string::npos) {
    const size_t end = cmap.find("endbfrange", pos);
    size_t i = pos + 12;
    while (true) {
      // Reads the block line by line. The count line and any line with fewer than three hex
      // strings are skipped.
      const size_t lineEnd = cmap.find('\n', i + 1);
      if (lineEnd == std::string::npos || lineEnd > end) break;
      const std::string line = cmap.substr(i, lineEnd - i);
      i = lineEnd;
      const auto hex = hexStrings(line, 0, line.size());
      if (hex.size() < 3) continue;
      const unsigned lo = std::stoul(hex[0], nullptr, 16);
      const unsigned hi = std::stoul(hex[1], nullptr, 16);
      // Array form: each code from lo to hi takes its own destination from the array, stopping
      // early if the array is shorter.
      if (line.find('[') != std::string::npos) {
        for (unsigned c = lo; c <= hi && c - lo + 2 < hex.size(); ++c) map[c] = utf16Hex(hex[c - lo + 2]);
      } else {
        // Base form: destinations count up from base, so <0003> <0005> <0041> maps codes 3, 4 and
        // 5 to 0x41, 0x42 and 0x43.
        const unsigned base = std::stoul(hex[2], nullptr, 16);
        for (unsigned c = lo; c <= hi; ++c) {
          std::string u;
          appendUtf8(u, base + (c - lo) == '\t' ? ' ' : base + (c - lo));
          map[c] = u;
        }
      }
    }
    pos = end;
  }
  pos = 0;
  while ((pos = cmap.find("beginbfchar", pos)) != std::string::npos) {
    const size_t end = cmap.find("endbfchar", pos);
    const auto hex = hexStrings(cmap, pos, end);
    // Hex strings are taken in pairs, code then destination; an odd last one is ignored.
    for (size_t k = 0; k + 1 < hex.size(); k += 2) map[std::stoul(hex[k], nullptr, 16)] = utf16Hex(hex[k + 1]);
    pos = end;
  }
  return map;
}

struct Font {
  std::string name;
  std::map<unsigned, std::string> unicode;
};

using Matrix = std::array<double, 6>;  // a b c d e f

// Row-vector convention with rows (a b), (c d), (e f). A point is transformed by m first and then
// by n, so the translation of m is carried through n.
Matrix multiply(const Matrix& m, const Matrix& n) {  // m then n
  return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
          m[2] * n[1] + m[3] * n[3],        m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

// x and y are the text-space origin in page coordinates. size is the font size scaled by the
// matrix, and code tells whether the font name contains codeFont.
struct Glyph {
  double x, y, size;
  std::string text;
  bool code;
};

/// The glyphs a content stream draws, in page coordinates (pt, y up).
std::vector<Glyph> glyphs(const std::string& content, const std::map<std::string, Font>& fonts,
                          const std::string& codeFont) {
  // Tokens are gathered as operands until an operator token, which reads the operands it needs and
  // then clears them all. q and Q save and restore only the CTM, and BT resets the text matrix.
  std::vector<Glyph> out;
  std::vector<std::string> operands;
  std::vector<Matrix> stack;
  Matrix ctm{1, 0, 0, 1, 0, 0};
  Matrix tlm{1, 0, 0, 1, 0, 0};
  const Font* font = nullptr;
  double size = 0;
  // hidden counts the open empty-ActualText spans, so nested spans unwind correctly on EMC.
  std::vector<bool> marked;  // per open marked-content span: is it an empty ActualText
  int hidden = 0;
  size_t i = 0;
  const size_t n = content.size();
  // number(k) is the k-th operand from the end: for "1 0 0 1 72 700 Tm", number(6) is 1 and
  // number(1) is 700.
  const auto number = [&](size_t k) { return std::strtod(operands[operands.size() - k].c_str(), nullptr); };
  while (i < n) {
    const char c = content[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '<' && i + 1 < n && content[i + 1] == '<') {
      // A dictionary operand (marked-content properties).
      int depth = 0;
      const size_t start = i;
      while (i < n) {
        // Counts nesting, so "<< /A << >> >>" stays one operand.
        if (content.compare(i, 2, "<<") == 0) {
          ++depth;
          i += 2;
        } else if (content.compare(i, 2, ">>") == 0) {
          --depth;
          i += 2;
          if (depth == 0) break;
        } else {
          ++i;
        }
      }
      operands.push_back(content.substr(start, i - start));
    } else if (c == '<') {
      const size_t e = content.find('>', i);
      operands.push_back(content.substr(i, e - i + 1));
      i = e + 1;
    } else if (c == '(') {
      // depth counts unescaped parentheses and a backslash skips the next byte; the string is kept
      // as an operand even though Tj here reads only hex.
      int depth = 0;
      const size_t start = i;
      for (; i < n; ++i) {
        if (content[i] == '\\') {
          ++i;
        } else if (content[i] == '(') {
          ++depth;
        } else if (content[i] == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
      operands.push_back(content.substr(start, i - start));
    } else if (c == '[' || c == ']') {
      // Array brackets are dropped, so array elements become plain operands.
      ++i;
    } else {
      const size_t start = i;
      while (i < n && !std::isspace(static_cast<unsigned char>(content[i])) && content[i] != '<' && content[i] != '(' &&
             content[i] != '[' && content[i] != ']' && (i == start || content[i] != '/')) {
        ++i;
      }
      const std::string token = content.substr(start, i - start);
      const char t0 = token[0];
      // Numbers and names are operands; any other token is an operator.
      if (std::isdigit(static_cast<unsigned char>(t0)) || t0 == '-' || t0 == '.' || t0 == '/') {
        operands.push_back(token);
        continue;
      }
      if (token == "q") {
        stack.push_back(ctm);
      } else if (token == "Q") {
        if (!stack.empty()) {
          ctm = stack.back();
          stack.pop_back();
        }
      } else if (token == "cm" && operands.size() >= 6) {
        // The given matrix is applied before the current CTM.
        ctm = multiply({number(6), number(5), number(4), number(3), number(2), number(1)}, ctm);
      } else if (token == "BT") {
        tlm = {1, 0, 0, 1, 0, 0};
      } else if (token == "Tm" && operands.size() >= 6) {
        tlm = {number(6), number(5), number(4), number(3), number(2), number(1)};
      } else if (token == "Td" && operands.size() >= 2) {
        // Td translates the line matrix, giving T(tx, ty) × tlm; no other text advance is tracked.
        tlm = multiply({1, 0, 0, 1, number(2), number(1)}, tlm);
      } else if (token == "Tf" && operands.size() >= 2) {
        // The resource name loses its leading '/'. An unknown font sets font to null, and later Tj
        // operators draw nothing.
        const auto f = fonts.find(operands[operands.size() - 2].substr(1));
        font = f == fonts.end() ? nullptr : &f->second;
        size = number(1);
      } else if (token == "BDC" || token == "BMC") {
        const bool empty = token == "BDC" && !operands.empty() &&
                           operands.back().find("/ActualText <>") != std::string::npos;
        marked.push_back(empty);
        if (empty) ++hidden;
      } else if (token == "EMC") {
        if (!marked.empty()) {
          if (marked.back()) --hidden;
          marked.pop_back();
        }
      } else if (token == "Tj" && !operands.empty() && font && hidden == 0 && operands.back()[0] == '<') {
        const std::string hex = operands.back().substr(1, operands.back().size() - 2);
        const Matrix m = multiply(tlm, ctm);
        // Each two-byte code becomes a glyph at the same origin. The stable sorts later keep such
        // glyphs in stream order.
        for (size_t k = 0; k + 4 <= hex.size(); k += 4) {
          const unsigned code = std::stoul(hex.substr(k, 4), nullptr, 16);
          const auto u = font->unicode.find(code);
          // hypot(c, d) is the matrix's vertical scale, so d = 2 doubles the size. A code missing
          // from the map gives empty text but still counts toward codeShare.
          const double scale = std::hypot(m[2], m[3]);
          out.push_back({m[4], m[5], size * scale, u == font->unicode.end() ? std::string() : u->second,
                         font->name.find(codeFont) != std::string::npos});
        }
      }
      operands.clear();
    }
  }
  return out;
}

std::string nameAfter(const std::string& dict, const std::string& key) {
  const size_t at = dict.find(key);
  if (at == std::string::npos) return {};
  // Returns the name after the key without its slash; "/BaseFont /Foo-Bold" gives "Foo-Bold".
  size_t p = dict.find('/', at + key.size());
  size_t e = p + 1;
  while (e < dict.size() && !std::isspace(static_cast<unsigned char>(dict[e])) && dict[e] != '/' && dict[e] != '>') ++e;
  return dict.substr(p + 1, e - p - 1);
}

}  // namespace

std::vector<PdfLine> pdfLines(const std::string& bytes, const std::string& codeFont) {
  const std::map<long, Object> objs = objects(bytes);
  // The page tree: every /Kids array of a /Pages object, in order.
  std::vector<long> pages;
  // The map runs in id order, so pages from several /Pages objects follow the ids of those
  // objects.
  for (const auto& [id, o] : objs) {
    if (o.dict.find("/Type /Pages") == std::string::npos) continue;
    const size_t kids = o.dict.find("/Kids");
    const size_t end = o.dict.find(']', kids);
    // For "[3 0 R 5 0 R]", it parses 3, skips past the 'R', then parses 5.
    for (size_t p = o.dict.find('[', kids) + 1; p < end;) {
      char* e = nullptr;
      const long ref = std::strtol(o.dict.c_str() + p, &e, 10);
      if (e == o.dict.c_str() + p) break;
      pages.push_back(ref);
      p = static_cast<size_t>(o.dict.find('R', static_cast<size_t>(e - o.dict.c_str()))) + 1;
    }
  }
  std::vector<PdfLine> lines;
  for (size_t pageIndex = 0; pageIndex < pages.size(); ++pageIndex) {
    const auto page = objs.find(pages[pageIndex]);
    if (page == objs.end()) return {};
    // Both /Resources and /Contents must be indirect references; numberAfter returns -1 otherwise,
    // which find does not match.
    const auto resources = objs.find(numberAfter(page->second.dict, "/Resources"));
    const auto content = objs.find(numberAfter(page->second.dict, "/Contents"));
    if (resources == objs.end() || content == objs.end()) return {};
    std::map<std::string, Font> fonts;
    const std::string& res = resources->second.dict;
    const size_t fontDict = res.find("/Font");
    if (fontDict != std::string::npos) {
      const size_t end = res.find(">>", fontDict);
      // Each font entry is a name and then an id, so "/Font << /F1 7 0 R >>" maps F1 to object 7.
      for (size_t p = res.find('/', fontDict + 5); p < end; p = res.find('/', p + 1)) {
        size_t e = p + 1;
        while (!std::isspace(static_cast<unsigned char>(res[e]))) ++e;
        const std::string name = res.substr(p + 1, e - p - 1);
        const long id = std::strtol(res.c_str() + e, nullptr, 10);
        const auto f = objs.find(id);
        if (f == objs.end()) continue;
        Font font;
        font.name = nameAfter(f->second.dict, "/BaseFont");
        const auto cmap = objs.find(numberAfter(f->second.dict, "/ToUnicode"));
        if (cmap != objs.end()) font.unicode = toUnicode(cmap->second.stream);
        fonts[name] = std::move(font);
        p = e;
      }
    }
    std::vector<Glyph> gs = glyphs(content->second.stream, fonts, codeFont);
    // Lines: glyphs on one baseline, left to right; lines from the top.
    std::stable_sort(gs.begin(), gs.end(), [](const Glyph& a, const Glyph& b) { return a.y > b.y; });
    std::vector<std::vector<Glyph>> rows;
    for (const Glyph& g : gs) {
      // Each glyph is compared with the row's first glyph, not its last, so baselines 700, 699.4
      // and 698.8 start a new row at 698.8.
      if (rows.empty() || std::fabs(rows.back().front().y - g.y) > 1.0) rows.emplace_back();
      rows.back().push_back(g);
    }
    // The height is fixed rather than read from the page, so y counts from the top of an A4 page.
    const double height = 842;  // A4, pt
    for (auto& row : rows) {
      std::stable_sort(row.begin(), row.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
      PdfLine line;
      line.page = static_cast<int>(pageIndex + 1);
      // Uses the leftmost glyph's baseline, which may lie up to 1 pt from the others in the row.
      line.y = height - row.front().y;
      int code = 0;
      for (const Glyph& g : row) {
        line.text += g.text;
        code += g.code ? 1 : 0;
      }
      // Three code-font glyphs out of four give 0.75; a row always holds at least one glyph.
      line.codeShare = static_cast<double>(code) / static_cast<double>(row.size());
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace q7::test
