/*
 * Tests how the 1024 × 768 design screen is fitted to a screen's available area, and how twips,
 * design pixels and font sizes are turned into screen pixels by one scale factor.
 */
#include "core/geometry.h"
#include "core/screen_style.h"

#include <gtest/gtest.h>

namespace tavelo {
namespace {

struct FitCase {
  const char* name;
  QSize available;
  int titleBar;
  double factor;
};

TEST(ScreenScale, TheDesignScreenFitsTheAvailableAreaAsLargeAsItCan) {
  // The factor is the smaller of width / 1024 and (height − title bar) / 768: for 1920 × 1040 with
  // a 30-pixel bar, 1010 / 768 ≈ 1.315 beats 1920 / 1024 = 1.875. With no usable area the factor
  // is 1.0.
  const FitCase cases[] = {
      {"design screen", {1024, 768}, 0, 1.0},
      {"full HD without a panel", {1920, 1080}, 0, 1080.0 / 768},
      {"full HD with a panel and a title bar", {1920, 1040}, 30, 1010.0 / 768},
      {"wide laptop with a panel", {1366, 736}, 0, 736.0 / 768},
      {"4:3 monitor, width decides", {1920, 1440}, 0, 1.875},
      {"portrait monitor, width decides", {1080, 1920}, 30, 1080.0 / 1024},
      {"nothing known", {0, 0}, 0, 1.0},
      {"title bar as high as the screen", {800, 600}, 600, 1.0},
  };
  for (const FitCase& c : cases) {
    EXPECT_DOUBLE_EQ(fittingScale(c.available, c.titleBar), c.factor) << c.name;
    // The scaled design fits.
    const ScreenScale scale(fittingScale(c.available, c.titleBar));
    if (c.available.width() > 0 && c.available.height() > c.titleBar) {
      // At 15 twips a pixel, as twips(-150) = -10 shows, 15360 and 11520 twips are 1024 and 768
      // pixels.
      EXPECT_LE(scale.twips(15360), c.available.width()) << c.name;
      EXPECT_LE(scale.twips(11520), c.available.height() - c.titleBar) << c.name;
    }
  }
}

TEST(ScreenScale, TwipsAndFontsScaleByOneFactorRoundedToTheNearestPixel) {
  const ScreenScale design;
  EXPECT_EQ(design.twipRect(4740, 4410, 1080, 960), QRect(316, 294, 72, 64));
  EXPECT_EQ(design.twips(-150), -10);
  // 7 / 15 ≈ 0.47 rounds down to 0, and 8 / 15 ≈ 0.53 rounds up to 1.
  EXPECT_EQ(design.twips(7), 0);  // under half a pixel
  EXPECT_EQ(design.twips(8), 1);
  const ScreenStyle large(1.875);
  // 4740 / 15 × 1.875 = 592.5, which rounds to 593.
  EXPECT_EQ(large.twipRect(4740, 4410, 1080, 960), QRect(593, 551, 135, 120));
  EXPECT_EQ(large.pixelRect(16, 44, 664, 587), QRect(30, 83, 1245, 1101));
  EXPECT_EQ(large.designScreen(), QSize(1920, 1440));
  EXPECT_DOUBLE_EQ(large.gothic(24, true).pointSizeF(), 45.0);
  EXPECT_TRUE(large.gothic(24, true).bold());
  EXPECT_DOUBLE_EQ(large.list(10).pointSizeF(), 18.75);
}

}  // namespace
}  // namespace tavelo
