#pragma once

#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace tavelo {

// Screens are designed in twips (15 twips to a pixel) for a 1024 x 768 screen. One scale
// factor, fitted to the computer's monitor at start-up, enlarges or shrinks every screen
// alike, so a child on a large monitor sees big pictures and a small laptop shows it whole.
inline constexpr int kDesignScreenWidth = 1024;
inline constexpr int kDesignScreenHeight = 768;

// The largest factor at which the 1024 x 768 design, with a window title bar of
// titleBarHeight pixels above it, fits into the available screen area, keeping the aspect
// ratio. 1 when nothing is known about the screen.
[[nodiscard]] inline double fittingScale(QSize available, int titleBarHeight = 0) {
  const int height = available.height() - std::max(titleBarHeight, 0);
  if (available.width() <= 0 || height <= 0) return 1.0;
  return std::min(static_cast<double>(available.width()) / kDesignScreenWidth,
                  static_cast<double>(height) / kDesignScreenHeight);
}

// Design geometry to pixels at one scale factor. Each of left, top, width and height is
// converted on its own and rounded to the nearest pixel, as the design's twips were.
class ScreenScale {
 public:
  constexpr explicit ScreenScale(double factor = 1.0) : factor_(factor) {}

  [[nodiscard]] constexpr double factor() const { return factor_; }
  // Twips to pixels.
  [[nodiscard]] int twips(double value) const { return pixels(value / 15); }
  [[nodiscard]] QRect twipRect(double left, double top, double width, double height) const {
    return {twips(left), twips(top), twips(width), twips(height)};
  }
  // Pixels of the 1024 x 768 design to pixels.
  [[nodiscard]] int pixels(double designPixels) const {
    return static_cast<int>(std::lround(designPixels * factor_));
  }
  [[nodiscard]] QRect pixelRect(int left, int top, int width, int height) const {
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
  }
  [[nodiscard]] QSize pixelSize(int width, int height) const {
    return {pixels(width), pixels(height)};
  }
  // Font points of the design to font points.
  [[nodiscard]] constexpr double points(double designPoints) const {
    return designPoints * factor_;
  }

 private:
  double factor_;
};

}  // namespace tavelo
