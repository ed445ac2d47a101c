/*
 * Base for fixed-size named screens. unload() runs only once: the flag blocks later calls before
 * the screen is hidden and scheduled for deletion.
 */
#include "core/widgets/screen_window.h"

#include "core/widgets/controls.h"

namespace tavelo {

ScreenWindow::ScreenWindow(QWidget* parent, const QString& name, const QString& title, QSize size,
                           const QFont& font)
    : QWidget(parent) {
  setUpScreen(this, name, title, size, font);
}

void ScreenWindow::unload() {
  if (unloaded_) return;
  unloaded_ = true;
  hide();
  deleteLater();
}

}  // namespace tavelo
