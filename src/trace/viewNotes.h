#pragma once
// Where the notes written over the 2D orbit view go: the arrows' legend, the
// sentence giving their scale and the time warp. The window measures the
// texts in its fonts; this places them so that none covers another, whatever
// the font and the scale of the screen.

namespace q7 {

/// A rectangle in a view's pixels.
struct NoteBox {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  /// True when the two share a pixel.
  bool meets(const NoteBox& other) const;
  /// True when `other` lies wholly inside this one.
  bool holds(const NoteBox& other) const;
};

struct NoteSize {
  int width = 0, height = 0;
};

struct View2DNotes {
  NoteBox legend;  ///< 「━▶ 速度　━▶ 重力」, bottom left
  NoteBox warp;    ///< 「時間×N」, bottom right
  NoteBox scale;   ///< the arrows' scale sentence, across the view above them
  NoteBox drift;   ///< the Earth's flattening's turning rates, top right
};

/// Margin from the view's edge and gap between two notes (px).
inline constexpr int kNoteMargin = 2;
inline constexpr int kNoteGap = 2;

/// The width the scale sentence is wrapped to in a view of this inner width.
int scaleNoteWidth(int innerWidth);

/// Places the notes in the view's drawing area `inner`: the legend and the
/// warp share the bottom line, the legend going up above the warp when the
/// line is too short for both; the scale sentence, `scaleHeight` tall once
/// wrapped to scaleNoteWidth(), lies above both. The drift note (`drift`,
/// 0 × 0 while not shown) stands in the top right corner, clear of the
/// view's caption at the top left.
View2DNotes view2DNotes(const NoteBox& inner, NoteSize legend, NoteSize warp, int scaleHeight,
                        NoteSize drift = {});

}  // namespace q7
