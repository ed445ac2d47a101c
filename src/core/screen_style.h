#pragma once

#include "core/geometry.h"

#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <functional>
#include <utility>

namespace tavelo {

// The Japanese Gothic face of every screen.
inline QFont gothicFont(double points, bool bold = false) {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// The face of lists that line up through fixed-width fields: a full-width character must
// take exactly two half-width cells. Fixed-width Japanese text needs no shaping, which the
// painting of long lists would otherwise spend most of its time on.
inline QFont listFont(double points) {
  QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
  font.setStyleHint(QFont::Monospace, QFont::PreferNoShaping);
  font.setPointSizeF(points);
  return font;
}

// The screens' geometry and fonts at the program's one scale factor (`screenScale`).
class ScreenStyle : public ScreenScale {
 public:
  using ScreenScale::ScreenScale;

  [[nodiscard]] QFont gothic(double designPoints, bool bold = false) const {
    return gothicFont(points(designPoints), bold);
  }
  [[nodiscard]] QFont list(double designPoints) const { return listFont(points(designPoints)); }
  // The whole 1024 x 768 design.
  [[nodiscard]] QSize designScreen() const {
    return pixelSize(kDesignScreenWidth, kDesignScreenHeight);
  }
};

// The object name of element index of a control array: "Image1_3".
inline QString controlName(const char* name, int index) {
  return QString::fromLatin1(name) + u'_' + QString::number(index);
}

inline QColor lightYellow() {
  return {255, 255, 192};
}

// Paints a widget's background in one colour.
inline void fillBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

inline void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

// Makes screen a full-screen window of one background colour and returns the stage its
// layout goes on: a widget of the given size, kept in the middle of the screen.
inline QWidget* centredStage(QWidget* screen, QSize size, const QColor& background) {
  fillBackground(screen, background);
  auto* stage = new QWidget(screen);
  stage->setObjectName(QStringLiteral("stage"));
  stage->setFixedSize(size);
  auto* layout = new QGridLayout(screen);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stage, 0, 0, Qt::AlignCenter);
  // The window manager makes the window cover the screen; where none runs (a kiosk session),
  // the window's own geometry does.
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    screen->setGeometry(primary->geometry());
  }
  screen->setWindowState(screen->windowState() | Qt::WindowFullScreen);
  return stage;
}

// A label that reports a click (press and release of the left button inside it).
class ClickLabel final : public QLabel {
 public:
  explicit ClickLabel(QWidget* parent, std::function<void()> onClick)
      : QLabel(parent), onClick_(std::move(onClick)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      onClick_();
      return;
    }
    QLabel::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace tavelo
