// The logical pixels of the layout against a screen's physical pixels, at whole and at
// fractional scales.
#include "toolkit/backends/win32/win32_dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(Win32DpiScaleTest, MapsLogicalToPhysicalAndEachPhysicalPixelBackToTheLogicalItLiesIn) {
  struct Case {
    UINT dpi;
    int logical;
    int physical;  // ToPhysical(logical)
    int back;      // ToLogical(physical): the logical pixel the physical one lies in
    int covering;  // ToLogicalCeil(physical): logical pixels enough to cover it
  };
  const Case cases[] = {
      {96, 139, 139, 139, 139}, {192, 139, 278, 139, 139},  {192, -5, -10, -5, -5},
      {144, 3, 5, 3, 4},        {144, -3, -4, -3, -2},      {120, 7, 9, 7, 8},
      {120, 0, 0, 0, 0},        {288, 690, 2070, 690, 690},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " DPI, logical " << c.logical);
    const tk::DpiScale scale{c.dpi};
    EXPECT_EQ(scale.ToPhysical(c.logical), c.physical);
    EXPECT_EQ(scale.ToLogical(c.physical), c.back);
    EXPECT_EQ(scale.ToLogicalCeil(c.physical), c.covering);
  }
}

TEST(Win32DpiScaleTest, EveryPhysicalPixelOfALogicalOneMapsBackToIt) {
  for (const UINT dpi : {96u, 120u, 144u, 168u, 192u}) {
    const tk::DpiScale scale{dpi};
    for (int logical = -40; logical <= 40; ++logical) {
      for (int physical = scale.ToPhysical(logical); physical < scale.ToPhysical(logical + 1);
           ++physical) {
        ASSERT_EQ(scale.ToLogical(physical), logical) << dpi << " DPI, physical " << physical;
      }
    }
  }
}

}  // namespace
