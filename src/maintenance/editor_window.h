#pragma once

#include "core/screen_style.h"
#include "core/widgets/screen_window.h"

class QFrame;

namespace tavelo {

struct SharedState;
class Navigator;

// What the teacher editors share: a screen of 1024 x 768 design pixels, the full-screen
// cover "Just a moment,please." (shown while saving and while leaving), and the way back to
// a freshly built level hub, which the window's close button takes too.
class EditorWindow : public ScreenWindow {
  Q_OBJECT
 public:
  // "戻る": may ask about unsaved edits first; then leave().
  virtual void Command4_Click() = 0;

 protected:
  // coverLabel: the object name of the cover's message.
  EditorWindow(SharedState& state, Navigator& navigator, QWidget* parent, const QString& name,
               const QString& title, const QString& coverLabel);

  [[nodiscard]] const ScreenStyle& style() const { return style_; }
  // The cover, hidden until shown (Picture2).
  [[nodiscard]] QFrame* cover() const { return cover_; }
  // Covers the screen, shows the level hub and closes this screen, once.
  void leave();
  [[nodiscard]] bool leaving() const { return leaving_; }

  void closeEvent(QCloseEvent* event) override;

 private:
  Navigator& navigator_;
  const ScreenStyle style_;
  QFrame* cover_ = nullptr;
  bool leaving_ = false;
};

}  // namespace tavelo
