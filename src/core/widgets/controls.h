#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QRect>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;

namespace tavelo {

// The screens' controls, made one way. Each carries its control name as objectName (tests,
// automation and the screens themselves find it by that name) and the geometry it is given,
// already in pixels of the screen's scale.

// A label; without a font it takes its parent's. The alignment is a label's own by default.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                 const std::optional<QFont>& font = std::nullopt,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A button that Enter does not press unless it has the focus.
QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& geometry, const std::optional<QFont>& font = std::nullopt);
// A framed panel that holds other controls.
QFrame* addPanel(QWidget* parent, const QString& name, const QRect& geometry,
                 QFrame::Shape shape = QFrame::StyledPanel);

// A waiting cover ("Just a moment, please.") in one colour: the screen shows it in front
// while it is busy. Its message label is named labelName.
struct CoverText {
  QString labelName;
  QString text;
  QRect geometry;  // of the message, in the cover
  QFont font;
};
QFrame* addCover(QWidget* parent, const QString& name, const QRect& geometry, const QColor& colour,
                 const CoverText& message, QFrame::Shape shape = QFrame::NoFrame);

// Sets up a top-level screen: its form name, window title, fixed size and font.
void setUpScreen(QWidget* screen, const QString& name, const QString& title, QSize size,
                 const QFont& font);

// A control that takes typed text (a password entry, an editable box): while it has the
// focus, every key is text and no shortcut.
[[nodiscard]] bool takesTypedText(const QWidget* widget);

// The choice of a screen's option buttons and boxes, held while the screen is busy: a click
// on one of them meanwhile is put back, unseen, instead of being taken halfway.
class HeldChoices {
 public:
  HeldChoices(std::initializer_list<QAbstractButton*> buttons,
              std::initializer_list<QComboBox*> boxes);
  // Remembers the choice as it stands.
  void hold();
  // Puts the remembered choice back without any control reporting it.
  void putBack();

 private:
  std::vector<std::pair<QAbstractButton*, bool>> buttons_;
  std::vector<std::pair<QComboBox*, int>> boxes_;
};

}  // namespace tavelo
