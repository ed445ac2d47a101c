/*
 * Shows a password-guarded panel on the hub that opens one of three editors. The constructor lays
 * out the password box and four buttons at twip positions scaled by ScreenStyle, and leaves the
 * panel hidden. showInFront raises it and focuses the box. Each editor button checks the typed
 * text against the shared data password. On a match, the navigator opens the chosen screen and
 * unloadHub then runs, so the hub is unloaded after the editor is shown.
 */
#include "hub/data_panel.h"

#include "core/catalogue.h"
#include "core/geometry.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace tavelo::hub {

bool passwordAccepted(const SharedState& state, const QString& typed) {
  // A plain QString comparison: case-sensitive, with no trimming of spaces.
  return typed == state.dataPassword.text();
}

DataPanel::DataPanel(QWidget* hub, const SharedState& state, platform::Dialogs& dialogs,
                     Navigator& navigator, std::function<void()> unloadHub)
    : QFrame(hub),
      state_(state),
      style_(state.screenScale),
      dialogs_(dialogs),
      navigator_(navigator),
      unloadHub_(std::move(unloadHub)) {
  setObjectName(QStringLiteral("Picture7"));
  setFrameShape(QFrame::Box);
  setGeometry(style_.twipRect(4680, 3600, 6000, 3120));
  fillBackground(this, QColor(255, 255, 224));

  addLabel(this, QStringLiteral("Label28"), QStringLiteral("データ変更パスワード"),
           style_.twipRect(360, 240, 5280, 420), style_.gothic(13, true));

  text3_ = new QLineEdit(this);
  text3_->setObjectName(QStringLiteral("Text3"));
  text3_->setEchoMode(QLineEdit::Password);
  text3_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  text3_->setGeometry(style_.twipRect(360, 780, 5280, 480));

  const std::array<QString, 2> captions{QStringLiteral("データ変更"),
                                        QStringLiteral("合格タイムデータ変更")};
  // Buttons 0 and 1 share one row, 2700 twips apart. The roster button below uses index 2, so
  // Command10_Click handles all three.
  for (int k = 0; k < 2; ++k) {
    QPushButton* b =
        addButton(this, controlName("Command10", k), captions[static_cast<std::size_t>(k)],
                  style_.twipRect(360 + k * 2700, 1500, 2580, 540));
    connect(b, &QPushButton::clicked, this, [this, k] { Command10_Click(k); });
  }
  // The roster and the classroom's settings, behind the same password.
  QPushButton* roster = addButton(this, controlName("Command10", 2), QStringLiteral("名簿と設定"),
                                  style_.twipRect(360, 2340, 2580, 540));
  connect(roster, &QPushButton::clicked, this, [this] { Command10_Click(2); });
  QPushButton* back = addButton(this, QStringLiteral("Command12"), QStringLiteral("戻る"),
                                style_.twipRect(4080, 2340, 1560, 540));
  connect(back, &QPushButton::clicked, this, [this] { Command12_Click(); });
  // The panel stays hidden until showInFront.
  hide();
}

void DataPanel::showInFront() {
  // Raising first puts the panel above the sibling widgets of the level columns that it overlaps.
  raise();
  show();
  text3_->setFocus();
}

void DataPanel::Command10_Click(int k) {
  if (!passwordAccepted(state_, text3_->text())) {
    // The panel stays open with what was typed, for another try.
    dialogs_.information(this, state_.programTitle, QStringLiteral("パスワードを入力して下さい"));
    return;
  }
  if (k == 0) {
    navigator_.showRecordsEditor();
  } else if (k == 1) {
    navigator_.showCriteriaEditor();
  } else {
    navigator_.showRosterSettings();
  }
  // Runs only after the navigator has been asked for the new screen, and never after a rejected
  // password.
  unloadHub_();
}

void DataPanel::Command12_Click() {
  // Hiding keeps the typed password in the box for the next showInFront.
  hide();
}

}  // namespace tavelo::hub
