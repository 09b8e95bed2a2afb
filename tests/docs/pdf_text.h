#pragma once
// The text of a PDF as a reader copies it: the lines of every page, top to
// bottom, each glyph mapped to Unicode through its font's ToUnicode table.
// Enough of PDF for the files the document renderer writes (Type0 fonts
// with Identity-H codes, FlateDecode streams, text drawn glyph by glyph);
// glyphs inside an empty /ActualText span, which only thicken others, are
// not text.
#include <string>
#include <vector>

namespace q7::test {

struct PdfLine {
  int page = 0;           ///< 1-based
  double y = 0;           ///< pt from the top of the page
  std::string text;       ///< UTF-8
  double codeShare = 0;   ///< share of the line's glyphs set in a font whose name holds the code font's
};

/// Lines of the PDF in `bytes`; `codeFont` is a part of the base font name
/// of the font code is set in. Empty on a file it cannot read.
std::vector<PdfLine> pdfLines(const std::string& bytes, const std::string& codeFont);

}  // namespace q7::test
