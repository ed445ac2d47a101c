/*
 * Helpers that create a screen's controls as children of a given parent, each named by objectName,
 * placed at its geometry and given a font only when one is passed, so the Qt parent owns it.
 * setUpScreen does the same for a top-level screen. takesTypedText tells whether a visible control
 * turns keys into text. HeldChoices takes a snapshot of option buttons and boxes with hold() and
 * restores it with putBack() without any signal firing, so hold() must run before putBack().
 */
#include "core/widgets/controls.h"

#include "core/screen_style.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>

#include <memory>

namespace tavelo {

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                 const std::optional<QFont>& font, Qt::Alignment alignment) {
  // The label is shown at once as a child of the parent. The font is set only when one is given,
  // so a label without one follows its parent's font.
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  if (font) label->setFont(*font);
  label->setAlignment(alignment);
  return label;
}

QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& geometry, const std::optional<QFont>& font) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  if (font) button->setFont(*font);
  // Without this, a button in a dialog could become the default button and Enter would press it
  // while another control has the focus.
  button->setAutoDefault(false);
  return button;
}

QFrame* addPanel(QWidget* parent, const QString& name, const QRect& geometry, QFrame::Shape shape) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setGeometry(geometry);
  panel->setFrameShape(shape);
  return panel;
}

// The cover is a panel filled with one colour, holding a single message label.
QFrame* addCover(QWidget* parent, const QString& name, const QRect& geometry, const QColor& colour,
                 const CoverText& message, QFrame::Shape shape) {
  QFrame* cover = addPanel(parent, name, geometry, shape);
  fillBackground(cover, colour);
  QLabel* label = addLabel(cover, message.labelName, message.text, message.geometry, message.font);
  // Centring overrides addLabel's default left alignment, whatever the message geometry is.
  label->setAlignment(Qt::AlignCenter);
  return cover;
}

void setUpScreen(QWidget* screen, const QString& name, const QString& title, QSize size,
                 const QFont& font) {
  screen->setObjectName(name);
  screen->setWindowTitle(title);
  screen->setFixedSize(size);
  screen->setFont(font);
}

// A null or hidden widget never takes text. Line and text edits take it only when they are not
// read-only, and a combo box only when it is editable. Every spin box counts, and any other widget
// does not.
bool takesTypedText(const QWidget* widget) {
  if (widget == nullptr || !widget->isVisible()) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* box = qobject_cast<const QComboBox*>(widget)) return box->isEditable();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// Until hold() runs, every button is recorded as unchecked and every box as index -1.
HeldChoices::HeldChoices(std::initializer_list<QAbstractButton*> buttons,
                         std::initializer_list<QComboBox*> boxes) {
  for (QAbstractButton* b : buttons) buttons_.emplace_back(b, false);
  for (QComboBox* b : boxes) boxes_.emplace_back(b, -1);
}

void HeldChoices::hold() {
  for (auto& [button, checked] : buttons_) checked = button->isChecked();
  for (auto& [box, index] : boxes_) index = box->currentIndex();
}

void HeldChoices::putBack() {
  // Each blocker lives in the vector until the function returns, so none of the setChecked or
  // setCurrentIndex calls below emit signals or trigger slots.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (auto& [button, checked] : buttons_)
    quiet.push_back(std::make_unique<QSignalBlocker>(button));
  for (auto& [box, index] : boxes_) quiet.push_back(std::make_unique<QSignalBlocker>(box));
  // Checking the one that was checked unchecks the others of its group.
  for (auto& [button, checked] : buttons_) {
    // Buttons that were unchecked are never set to false, so restoring relies on the checked one
    // of an exclusive group displacing the others. Index -1, left when hold() never ran, leaves a
    // combo box with no current item.
    if (checked) button->setChecked(true);
  }
  for (auto& [box, index] : boxes_) box->setCurrentIndex(index);
}

}  // namespace tavelo
