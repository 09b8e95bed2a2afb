/*
 * Places the 2D view's notes from the bottom up: warp at bottom right, legend at bottom left, and
 * the scale sentence above whichever of them stands higher.
 */
#include "trace/viewNotes.h"

#include <algorithm>

namespace q7 {

bool NoteBox::meets(const NoteBox& other) const {
  return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
}

bool NoteBox::holds(const NoteBox& other) const {
  return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
}

// The floor of 1 keeps the wrap width positive in a view narrower than both margins.
int scaleNoteWidth(int innerWidth) { return std::max(1, innerWidth - 2 * kNoteMargin); }

View2DNotes view2DNotes(const NoteBox& inner, NoteSize legend, NoteSize warp, int scaleHeight, NoteSize drift) {
  View2DNotes n;
  const int bottom = inner.bottom() - kNoteMargin;
  n.warp = {inner.right() - kNoteMargin - warp.width, bottom - warp.height, warp.width, warp.height};
  n.legend = {inner.x + kNoteMargin, bottom - legend.height, legend.width, legend.height};
  // With an inner width of 200 and a warp 80 wide, warp.x is 118; a legend 120 wide ends at 122,
  // and 122 + 2 > 118, so the legend moves above the warp.
  if (n.legend.right() + kNoteGap > n.warp.x) n.legend.y = n.warp.y - kNoteGap - legend.height;
  const int top = std::min(n.legend.y, n.warp.y) - kNoteGap;
  n.scale = {inner.x + kNoteMargin, top - scaleHeight, scaleNoteWidth(inner.width), scaleHeight};
  n.drift = {inner.right() - kNoteMargin - drift.width, inner.y + kNoteMargin, drift.width, drift.height};
  return n;
}

}  // namespace q7
