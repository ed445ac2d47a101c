#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

namespace tavelo {

// A screen of the program (a form): named, titled, of a fixed size, in its font, and
// unloaded once.
class ScreenWindow : public QWidget {
  Q_OBJECT
 public:
  // Hides the screen and deletes it once control is back in the event loop; unloaded()
  // turns true at once, so that handlers still running on it can tell.
  void unload();
  [[nodiscard]] bool unloaded() const { return unloaded_; }

 protected:
  ScreenWindow(QWidget* parent, const QString& name, const QString& title, QSize size,
               const QFont& font);

 private:
  bool unloaded_ = false;
};

}  // namespace tavelo
