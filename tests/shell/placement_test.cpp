#include "shell/placement.h"

#include <gtest/gtest.h>

namespace q7 {
namespace {

bool overlaps(ScreenRect a, ScreenRect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}
bool inside(ScreenRect r, ScreenRect free) {
  return r.x >= free.x && r.y >= free.y && r.right() <= free.right() && r.bottom() <= free.bottom();
}

TEST(BesideTrace, OpensBesideTheTraceWindowWithoutCoveringItOrEachOther) {
  struct Case {
    const char* name;
    ScreenRect trace;
    ScreenRect free;
    int x0, y0, x1, y1;  // expected places of slots 0 and 1
  };
  // Small windows of 225 × 329 (217 × 289 inside a frame of 8 × 40).
  const Case cases[] = {
      {"room on the right", {370, 0, 633, 746}, {0, 0, 1366, 738}, 1007, 0, 1007, 333},
      {"room on the left only", {700, 0, 633, 746}, {0, 0, 1366, 738}, 471, 0, 471, 333},
      {"no room on either side", {150, 0, 633, 746}, {0, 0, 1000, 738}, 775, 409, 546, 409},
  };
  for (const Case& c : cases) {
    const ScreenRect a = besideTrace(c.trace, c.free, 225, 329, 0);
    const ScreenRect b = besideTrace(c.trace, c.free, 225, 329, 1);
    EXPECT_EQ(a.x, c.x0) << c.name;
    EXPECT_EQ(a.y, c.y0) << c.name;
    EXPECT_EQ(b.x, c.x1) << c.name;
    EXPECT_EQ(b.y, c.y1) << c.name;
    EXPECT_FALSE(overlaps(a, b)) << c.name;
    EXPECT_TRUE(inside(a, c.free)) << c.name;
    EXPECT_TRUE(inside(b, c.free)) << c.name;
  }
  // Beside it, they never cover the trace window.
  const ScreenRect trace{370, 0, 633, 746};
  EXPECT_FALSE(overlaps(besideTrace(trace, {0, 0, 1366, 738}, 225, 329, 0), trace));
}

TEST(ScaleToFit, NeverLargerThanTheFreeAreaAllows) {
  const ScreenRect full{0, 0, 1920, 1050};
  EXPECT_DOUBLE_EQ(scaleToFit(1.5, full, 633, 746), 1050.0 / 746);
  EXPECT_DOUBLE_EQ(scaleToFit(1.2, full, 633, 746), 1.2);
  EXPECT_DOUBLE_EQ(scaleToFit(2, {0, 0, 0, 0}, 633, 746), 2);  // no screen known
}

}  // namespace
}  // namespace q7
