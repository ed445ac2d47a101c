/*
 * A base class for the teacher editor screens. It makes a scaled 1024 x 768 window and a
 * full-window cover that starts hidden. leave() shows the cover, has the navigator show the level
 * hub, and unloads this screen. Closing the window is routed through the subclass's
 * Command4_Click, so its own checks run before leaving.
 */
#include "maintenance/editor_window.h"

#include "core/catalogue.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"

#include <QCloseEvent>
#include <QFrame>

namespace tavelo {

namespace {
constexpr int kFormWidth = 1024;
constexpr int kFormHeight = 768;
}  // namespace

EditorWindow::EditorWindow(SharedState& state, Navigator& navigator, QWidget* parent,
                           const QString& name, const QString& title, const QString& coverLabel)
    : ScreenWindow(parent, name, title,
                   ScreenStyle(state.screenScale).pixelSize(kFormWidth, kFormHeight),
                   ScreenStyle(state.screenScale).gothic(10)),
      navigator_(navigator),
      style_(state.screenScale) {
  // The cover fills the whole window, in the season colour when one is set, otherwise white.
  cover_ =
      addCover(this, QStringLiteral("Picture2"), rect(),
               state.seasonColour.isValid() ? state.seasonColour : QColor(Qt::white),
               {coverLabel, QStringLiteral("Just a moment,please."), rect(), style_.gothic(26.25)});
  cover_->hide();
}

void EditorWindow::leave() {
  // leaving_ makes a second call, such as the close that unload() may cause, do nothing.
  if (leaving_) return;
  leaving_ = true;
  cover_->raise();
  cover_->show();
  navigator_.showLevelHub();
  unload();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // The window's close button leaves as "戻る" does, so the hub always comes back.
  if (!leaving_) {
    event->ignore();
    Command4_Click();
    return;
  }
  // Once leaving has begun, the close goes ahead normally.
  QWidget::closeEvent(event);
}

}  // namespace tavelo
