#include "trace/viewNotes.h"

#include <gtest/gtest.h>

namespace q7 {
namespace {

// The 2D view's drawing area: 293 × 221 inside a 2-px border.
const NoteBox kInner{2, 2, 293, 221};

void expectApart(const View2DNotes& n, const char* what) {
  EXPECT_FALSE(n.legend.meets(n.scale)) << what;
  EXPECT_FALSE(n.legend.meets(n.warp)) << what;
  EXPECT_FALSE(n.warp.meets(n.scale)) << what;
  for (const NoteBox& b : {n.legend, n.warp, n.scale}) EXPECT_TRUE(kInner.holds(b)) << what;
}

TEST(View2DNotes, NoNoteCoversAnother) {
  // Sizes of the order the window measures (the window's own fonts are
  // checked in the trace window's test), and larger ones: a sentence of two
  // to five lines, a legend too wide to share its line, no warp shown yet.
  struct Case {
    const char* what;
    NoteSize legend, warp;
    int scaleHeight;
  } cases[] = {
      {"one-line notes, two-line sentence", {104, 13}, {55, 14}, 26},
      {"taller lines", {110, 17}, {60, 19}, 34},
      {"half as large again, five lines", {166, 25}, {90, 28}, 75},
      {"legend wider than its share", {240, 17}, {60, 19}, 34},
      {"no warp yet", {110, 17}, {0, 0}, 34},
  };
  for (const Case& c : cases) {
    const View2DNotes n = view2DNotes(kInner, c.legend, c.warp, c.scaleHeight);
    expectApart(n, c.what);
    EXPECT_EQ(n.scale.width, 289) << c.what;
    EXPECT_EQ(n.scale.height, c.scaleHeight) << c.what;
  }
}

TEST(View2DNotes, LegendAndWarpShareTheBottomLineWhenTheyFit) {
  const View2DNotes n = view2DNotes(kInner, {110, 17}, {60, 19}, 34);
  EXPECT_EQ(n.legend.bottom(), 221);  // 2 + 221 − 2
  EXPECT_EQ(n.warp.bottom(), 221);
  EXPECT_EQ(n.warp.right(), 293);
  EXPECT_EQ(n.scale.bottom(), 221 - 19 - kNoteGap);
  // Too wide to share it: the legend goes up above the warp.
  const View2DNotes wide = view2DNotes(kInner, {240, 17}, {60, 19}, 34);
  EXPECT_EQ(wide.legend.bottom(), wide.warp.y - kNoteGap);
}

TEST(View2DNotes, TheDriftRatesStandTopRightClearOfTheOthers) {
  // Two lines of about 100 px, and half as large again; the caption
  // 「2D軌道」 takes the top left (about 45 px of 9-point text).
  const NoteBox caption{4, 4, 45, 15};
  for (const NoteSize drift : {NoteSize{100, 28}, NoteSize{150, 42}}) {
    const View2DNotes n = view2DNotes(kInner, {110, 17}, {60, 19}, 34, drift);
    expectApart(n, "with the drift rates");
    EXPECT_TRUE(kInner.holds(n.drift));
    EXPECT_EQ(n.drift.right(), 293);
    EXPECT_EQ(n.drift.y, 4);
    EXPECT_FALSE(n.drift.meets(caption));
    for (const NoteBox& b : {n.legend, n.warp, n.scale}) EXPECT_FALSE(n.drift.meets(b));
  }
}

TEST(NoteBox, EdgesThatTouchDoNotMeet) {
  const NoteBox a{0, 0, 10, 10};
  EXPECT_FALSE(a.meets({10, 0, 5, 5}));
  EXPECT_FALSE(a.meets({0, 10, 5, 5}));
  EXPECT_TRUE(a.meets({9, 9, 5, 5}));
  EXPECT_TRUE(a.holds({0, 0, 10, 10}));
  EXPECT_FALSE(a.holds({1, 1, 10, 5}));
}

}  // namespace
}  // namespace q7
