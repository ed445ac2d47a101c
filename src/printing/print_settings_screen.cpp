/*
 * Lets the teacher choose question levels, whether to shuffle, and which columns to blank, and
 * turns each choice into a fresh shared print table read from the question source file. Every
 * control change, and the re-sort button, calls prepare. prepare passes the selected levels, the
 * shuffle box and the chosen blank mode to prepareWorksheet, using the shared random service. The
 * print button opens a single print screen that draws from the same shared state, so each time it
 * redraws it shows whatever was prepared last.
 */
#include "printing/print_settings_screen.h"

#include "core/geometry.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "printing/print_screen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tavelo {

FormPrint0::FormPrint0(SharedState& state, platform::Services& services, QWidget* parent)
    : QWidget(parent),
      state_(state),
      style_(state.screenScale),
      services_(services),
      list1_(new QListWidget(this)),
      check1_(new QCheckBox(QStringLiteral("順序を変える"), this)) {
  setObjectName(QStringLiteral("FormPrint0"));
  setWindowTitle(QStringLiteral("印刷設定"));
  setFixedSize(style_.twips(6600), style_.twips(5700));
  setFont(style_.gothic(11));

  auto* label1 = new QLabel(QStringLiteral("レベルを選んでください"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(style_.twipRect(240, 180, 3000, 360));

  list1_->setObjectName(QStringLiteral("List1"));
  list1_->setGeometry(style_.twipRect(240, 600, 1500, 3000));
  list1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(list1_, &QListWidget::itemSelectionChanged, this, [this] { prepare(); });

  auto* label2 = new QLabel(
      QStringLiteral("Shiftを押しながら選ぶと複数選択できます(そのうち15問が印刷されます)"), this);
  label2->setObjectName(QStringLiteral("Label2"));
  label2->setGeometry(style_.twipRect(240, 3720, 6120, 660));
  label2->setWordWrap(true);

  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setGeometry(style_.twipRect(2160, 600, 3000, 360));
  check1_->setChecked(true);
  connect(check1_, &QCheckBox::clicked, this, [this] { prepare(); });

  auto* group = new QButtonGroup(this);
  // Option i has button id i and is cast to BlankMode, so option i stands for mode value i;
  // option1_[0] stays null. Options step 480 twips: option 5 starts at 1080 + 4 × 480 = 3000 and
  // ends at 3420, above the note at 3720.
  for (int i = 1; i <= 5; ++i) {
    auto* option =
        new QRadioButton(printing::blankModeCaption(static_cast<printing::BlankMode>(i)), this);
    option->setObjectName(controlName("Option1", i));
    option->setGeometry(style_.twipRect(2160, 1080 + (i - 1) * 480, 4200, 420));
    group->addButton(option, i);
    connect(option, &QRadioButton::clicked, this, [this] { prepare(); });
    option1_[static_cast<std::size_t>(i)] = option;
  }
  // Option 1 is checked before any prepare runs, so blankMode finds a checked button from the
  // start; setChecked emits no clicked signal.
  option1_[1]->setChecked(true);

  auto* command3 = addButton(this, QStringLiteral("Command3"), QStringLiteral("再並べ替え"),
                             style_.twipRect(240, 4620, 1920, 600));
  // Re-sorting only calls prepare again: fresh random draws give a new order and new blanks.
  connect(command3, &QPushButton::clicked, this, [this] { prepare(); });
  auto* command1 = addButton(this, QStringLiteral("Command1"), QStringLiteral("印刷へ"),
                             style_.twipRect(2340, 4620, 1920, 600));
  connect(command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  auto* command2 = addButton(this, QStringLiteral("Command2"), QStringLiteral("もどる"),
                             style_.twipRect(4440, 4620, 1920, 600));
  connect(command2, &QPushButton::clicked, this, [this] { close(); });
}

FormPrint0::~FormPrint0() {
  // A QPointer reads null once the print screen has deleted itself on close, so this delete then
  // does nothing.
  delete printScreen_;
}

void FormPrint0::Form_Load() {
  {
    // Filling the list is not a choice of the teacher: loading prepares once, below.
    const QSignalBlocker quiet(list1_);
    list1_->clear();
    for (int level = 1; level <= 8; ++level) {
      list1_->addItem(QString::number(level));
    }
    // Selecting level 1 while signals are blocked fires no itemSelectionChanged, so prepare runs
    // exactly once, after the block ends.
    list1_->item(0)->setSelected(true);
  }
  prepare();
}

printing::BlankMode FormPrint0::blankMode() const {
  for (int i = 1; i <= 5; ++i) {
    if (option1_[static_cast<std::size_t>(i)]->isChecked()) {
      return static_cast<printing::BlankMode>(i);
    }
  }
  // Reached only if no option is checked; the mode then falls back to printing all columns.
  return printing::BlankMode::PrintAll;
}

void FormPrint0::prepare() {
  std::array<bool, 8> levels{};
  // List row i stands for level i + 1; only the first eight rows count.
  for (int i = 0; i < list1_->count() && i < 8; ++i) {
    levels[static_cast<std::size_t>(i)] = list1_->item(i)->isSelected();
  }
  auto questions = printing::readWorksheetQuestions(
      state_.programFolder + printing::worksheetSourceFileName(), levels);
  if (!questions) {
    services_.dialogs.warning(this, QStringLiteral("印刷設定"), questions.error().message);
    return;
  }
  printing::prepareWorksheet(state_, *questions, check1_->isChecked(), blankMode(),
                             services_.random);
}

void FormPrint0::closeEvent(QCloseEvent* event) {
  if (closing) closing();
  QWidget::closeEvent(event);
}

QWidget* FormPrint0::printScreen() const {
  return printScreen_;
}

void FormPrint0::Command1_Click() {
  // One print screen at a time; an open one keeps showing what it last printed.
  if (printScreen_ == nullptr) {
    auto* screen = new frmPrint(state_, services_);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    printScreen_ = screen;
    // Form_Load sets the preview page up before the window shows; Form_Activate runs after show,
    // sizes the window to its screen's available area and draws.
    screen->Form_Load();
    screen->show();
    screen->Form_Activate();
  }
  printScreen_->raise();
  printScreen_->activateWindow();
}

}  // namespace tavelo
