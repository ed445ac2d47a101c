/*
 * The student's name-choice screen: the constructor lays out every control and filters the key and
 * mouse events of all its children, Form_Load covers the window with picture5_ and activates it,
 * and Form_Activate switches to mode 1, which rebuilds the list through Option1_Click and 名簿表示. A
 * click on a line puts the name in label1_ and the student number in the hidden label2_;
 * Command14_Click checks both labels and opens the level hub. Two shared guards run through the
 * handlers: ending_, set once the program is ending, and picture5_ being shown, which means the
 * hub is already being opened.
 */
#include "roster_menu/namesel.h"

#include "core/catalogue.h"
#include "core/geometry.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/startup.h"
#include "core/widgets/controls.h"
#include "core/widgets/lines_view.h"
#include "drill/sound_cues.h"
#include "drill/statistics_refresh.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/launcher.h"
#include "platform/random.h"
#include "platform/services.h"
#include "roster_menu/roster_list.h"
#include "storage/roster.h"
#include "storage/statistics.h"
#include "storage/text_items.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringListModel>

namespace tavelo {

namespace {

constexpr int kFormWidth = 12000;  // twips: 800 x 600 pixels
constexpr int kFormHeight = 9000;

QString prompt() {
  return QStringLiteral("名前を選びなさい");
}

// The program menu of the installation: "起動/プログラムメニューc.exe" beside the program
// folder.
QString programMenuPath(const SharedState& state) {
  // The folder is joined as plain text, so it must end with a separator; cleanPath then folds the
  // "..", turning "/srv/t/prog/" into "/srv/t/起動/プログラムメニューc.exe".
  return QDir::cleanPath(state.programFolder + QStringLiteral("../起動/プログラムメニューc.exe"));
}

}  // namespace

// The base class is built before style_ exists, so the size and font come from ScreenStyle objects
// made here from the same screen scale.
namesel::namesel(SharedState& state, platform::Services& services, Navigator& navigator,
                 QWidget* parent)
    : ScreenWindow(parent, QStringLiteral("namesel"), state.programTitle,
                   QSize(ScreenStyle(state.screenScale).twips(kFormWidth),
                         ScreenStyle(state.screenScale).twips(kFormHeight)),
                   ScreenStyle(state.screenScale).gothic(11)),
      state_(state),
      style_(state.screenScale),
      services_(services),
      navigator_(navigator) {
  // Label4 acts as a button: eventFilter opens the version box on a mouse release over it.
  label4_ = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Tavelo"),
                     style_.twipRect(240, 60, 6720, 1260), style_.gothic(36, true));
  label4_->setCursor(Qt::PointingHandCursor);

  label1_ = addLabel(this, QStringLiteral("Label1"), prompt(),
                     style_.twipRect(7200, 300, 4560, 780), style_.gothic(17, true));
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setFrameShape(QFrame::Box);
  fillBackground(label1_, Qt::white);

  // The hidden label2_ carries the chosen student number as text; Command14_Click parses and
  // checks it.
  label2_ = addLabel(this, QStringLiteral("Label2"), {}, {});
  label2_->hide();

  list1_ = new LinesView(this, QStringLiteral("List1"), style_.twipRect(240, 1440, 6720, 7320),
                         style_.list(13));
  // Both a moved current row and a click refresh the labels, so arrow keys and the mouse agree;
  // rebuilding the list blocks these signals.
  connect(list1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { List1_Click(); });
  connect(list1_, &QAbstractItemView::clicked, this, [this] { List1_Click(); });
  connect(list1_, &QAbstractItemView::doubleClicked, this, [this] { List1_DblClick(); });

  // The hidden lists: the sorted build keys, the entries behind the lines, and a spare. They
  // hold data that nobody sees, so they are lists of text rather than widgets: a hidden list
  // widget would still offer its lines to screen readers as showing.
  const auto hiddenList = [this](const char* name) {
    auto* list = new QStringListModel(this);
    list->setObjectName(QString::fromLatin1(name));
    return list;
  };
  list2_ = hiddenList("List2");
  list3_ = hiddenList("List3");
  list4_ = hiddenList("List4");

  // Only activated is connected, so a choice by the user rebuilds the list, but a filled or
  // cleared combo does not.
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setGeometry(style_.twipRect(7200, 1440, 4560, 540));
  combo1_->setFont(style_.gothic(13));
  combo1_->addItems(storage::gradeFilterTexts());
  combo1_->setCurrentIndex(0);
  connect(combo1_, &QComboBox::activated, this, [this](int) { Combo1_Click(); });

  auto* modes = new QFrame(this);
  modes->setObjectName(QStringLiteral("Frame1"));
  modes->setGeometry(style_.twipRect(7200, 2160, 4560, 2040));
  modes->setFrameShape(QFrame::StyledPanel);
  fillBackground(modes, Qt::white);
  const std::array<QString, 4> captions{
      QStringLiteral("回数(今日／今まで）"), QStringLiteral("ポイント（今日／今まで）"),
      QStringLiteral("本日（ポイント／回数）"), QStringLiteral("今まで（ポイント／回数）")};
  for (int k = 0; k < 4; ++k) {
    option1_[k] = new QRadioButton(captions[static_cast<std::size_t>(k)], modes);
    option1_[k]->setObjectName(QStringLiteral("Option1_%1").arg(k));
    option1_[k]->setGeometry(style_.twipRect(180, 120 + k * 465, 4260, 420));
    // toggled fires for the button going off as well as the one going on; only the one going on
    // acts, so each switch rebuilds the list once.
    connect(option1_[k], &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) Option1_Click(k);
    });
  }
  {
    // Mode 0 is only the starting state: the first activation switches to mode 1 and builds
    // the list once, so nothing is read while the screen is being made.
    const QSignalBlocker blocker(option1_[0]);
    option1_[0]->setChecked(true);
  }

  // Enter and Space on the list confirm through eventFilter, not through this button.
  command14_ = new QPushButton(QStringLiteral("O.K."), this);
  command14_->setObjectName(QStringLiteral("Command14"));
  command14_->setGeometry(style_.twipRect(7200, 4440, 4560, 1380));
  command14_->setFont(style_.gothic(30, true));
  command14_->setAutoDefault(false);
  connect(command14_, &QPushButton::clicked, this, [this] { Command14_Click(); });

  // The "(0)" of the caption is the key that Form_KeyPress turns into a click of this button.
  command7_ = new QPushButton(QStringLiteral("ﾌﾟﾟﾛｸﾞﾗﾑメニューへ(0)"), this);
  command7_->setObjectName(QStringLiteral("Command7"));
  command7_->setGeometry(style_.twipRect(7200, 7920, 4560, 840));
  command7_->setFont(style_.gothic(13));
  command7_->setAutoDefault(false);
  connect(command7_, &QPushButton::clicked, this, [this] { Command7_Click(); });

  // The cover also serves as a guard: while it shows, Command14_Click and Command7_Click do
  // nothing.
  picture5_ = new QLabel(QStringLiteral("Just a moment, please."), this);
  picture5_->setObjectName(QStringLiteral("Picture5"));
  picture5_->setAlignment(Qt::AlignCenter);
  picture5_->setFont(style_.gothic(26.25));

  // Only the children made so far are filtered, so typing 1 or 0 reaches Form_KeyPress whichever
  // of them has focus.
  for (QWidget* child : findChildren<QWidget*>()) {
    child->installEventFilter(this);
  }
}

namesel::~namesel() = default;

void namesel::Form_Load() {
  fillBackground(this, state_.seasonColour);
  fillBackground(picture5_, state_.seasonColour);
  picture5_->setGeometry(rect());
  picture5_->raise();
  picture5_->show();
  // Seeded with the seconds since midnight, e.g. 08:30:00 gives 30600; two starts in the same
  // second draw the same numbers.
  services_.random.seed(
      static_cast<std::uint32_t>(platform::secondsSinceMidnight(services_.clock.now().time())));
  // Shown before activating so that the cover is on screen while the roster is read.
  show();
  // The first activation switches to mode 1 and so builds the list.
  Form_Activate();
  // Activation can end the program, for instance when the roster cannot be read; no widget is
  // touched after that.
  if (ending_) {
    return;
  }
  label4_->setFont(style_.gothic(48, true));
  label4_->setText(state_.programTitle);
  // Row 0 is the separator line, so List1_Click puts the prompt back in label1_.
  list1_->setCurrentRow(0);
  // Pending events run so the list and title paint before the cover is lifted.
  services_.events.processPending();
  picture5_->hide();
}

void namesel::Form_Activate() {
  if (ending_ || unloaded()) {
    return;
  }
  services_.events.processPending();
  // The mode is set even when option 1 is already checked; then no toggle fires and the list is
  // not rebuilt on this activation.
  displayMode_ = 1;
  if (!option1_[1]->isChecked()) {
    option1_[1]->setChecked(true);  // rebuilds the list in mode 1
  }
  if (ending_) {
    return;
  }
  // A cleared combo refills with addItems, which selects its first filter again.
  if (combo1_->count() != storage::gradeFilterTexts().size()) {
    combo1_->clear();
    combo1_->addItems(storage::gradeFilterTexts());
  }
  state_.gradeFilter = QStringLiteral("全学年");
  // The callback is optional; an empty one is skipped.
  if (unloadLevelHub) {
    unloadLevelHub();
  }
  services_.events.processPending();
  label1_->setText(prompt());
  picture5_->hide();
}

bool namesel::refreshStatistics() {
  return drill::refreshStatisticsOrEnd(state_, services_, navigator_, this, ending_);
}

void namesel::endWith(const QString& message) {
  ending_ = true;
  services_.dialogs.critical(this, state_.programTitle, message);
  navigator_.endProgram(1);
}

void namesel::名簿表示() {
  if (ending_) {
    return;
  }
  if (!refreshStatistics()) {
    return;
  }
  services_.events.processPending();
  {
    // Blocked so that clearing fires no List1_Click against the entries of the previous list.
    const QSignalBlocker blocker(list1_->selectionModel());
    list1_->lines().clear();
  }
  list2_->setStringList({});
  list3_->setStringList({});
  list4_->setStringList({});
  // A roster that cannot be read ends the program with code 1 after its message.
  const auto findings = storage::loadRoster(state_, services_.clock.now().date());
  if (!findings) {
    endWith(findings.error().message);
    return;
  }
  // Lines left out of the roster are reported once; the rest of the class works.
  const QString warning = storage::rosterFindingsText(*findings);
  // Remembering the shown text keeps each rebuild from repeating it; an empty text clears the
  // memory, so findings that come back later are reported again.
  if (warning != state_.rosterWarningShown) {
    state_.rosterWarningShown = warning;
    if (!warning.isEmpty()) {
      services_.dialogs.warning(this, state_.programTitle, warning);
    }
  }
  // listing.lines has the separator first, so line i belongs to entries[i - 1]; list4_ stays
  // empty.
  const roster_menu::RosterListing listing =
      roster_menu::buildRosterListing(state_, displayMode_, combo1_->currentText());
  {
    const QSignalBlocker blocker(list1_->selectionModel());
    list1_->lines().setLines(listing.lines);
  }
  list2_->setStringList(listing.keys);
  list3_->setStringList(listing.entries);
  // List1_Click is also called directly, since the current row may already be 0 and then no signal
  // fires.
  list1_->setCurrentRow(0);
  List1_Click();
}

void namesel::Option1_Click(int index) {
  displayMode_ = index;
  名簿表示();
}

void namesel::Combo1_Click() {
  // The state keeps the chosen filter for later screens; the rebuild itself reads the combo's
  // text.
  state_.gradeFilter = combo1_->currentText();
  名簿表示();
  if (!ending_) {
    list1_->setFocus();
  }
}

void namesel::List1_Click() {
  const int i = list1_->currentRow();
  const QStringList entries = list3_->stringList();
  // A row of -1 (none current) or 0 (the separator) shows the prompt; with 3 entries the rows 1..3
  // map to entries 0..2.
  if (i <= 0 || i > entries.size()) {
    label1_->setText(prompt());
    return;
  }
  const QString line = storage::trimBlanks(list1_->line(i));
  // A single click shows at most the first ten characters of the line, trimmed.
  label1_->setText(storage::trimBlanks(line.left(10)));
  // studentOfEntry gives -1 for an entry it cannot read, and Command14_Click refuses that number.
  label2_->setText(QString::number(roster_menu::studentOfEntry(entries.at(i - 1))));
}

void namesel::List1_DblClick() {
  const int i = list1_->currentRow();
  const QStringList entries = list3_->stringList();
  if (i <= 0 || i > entries.size()) {
    label1_->setText(prompt());
    return;
  }
  const QString line = storage::trimBlanks(list1_->line(i));
  // The figures follow the last "/"; a "/" inside a name stays part of it.
  label1_->setText(storage::trimBlanks(line.left(line.lastIndexOf(u'/'))));
  label2_->setText(QString::number(roster_menu::studentOfEntry(entries.at(i - 1))));
  Command14_Click();
}

void namesel::Command14_Click() {
  // Under the cover the hub is already being opened: a second Enter, blank or double click
  // must not open it again.
  if (ending_ || !picture5_->isHidden()) {
    return;
  }
  bool numberOk = false;
  const int student = label2_->text().toInt(&numberOk);
  // Refused while the prompt shows, without a name, or with a number that does not parse or fails
  // validStudent; the wrong-sound call returns false only when the program is ending.
  if (label1_->text() == prompt() || label1_->text().isEmpty() || !numberOk ||
      !validStudent(student)) {
    if (!drill::playWrongSound(state_, services_, navigator_)) {
      ending_ = true;
    }
    return;
  }
  // validStudent has been checked, so the number indexes the roster arrays safely here.
  state_.studentStartSeconds = platform::secondsSinceMidnight(services_.clock.now().time());
  state_.studentIndex = static_cast<qint16>(student);
  state_.studentName = state_.rosterNames[static_cast<std::size_t>(student)];
  state_.studentGrade = state_.rosterGradeLabels[static_cast<std::size_t>(student)];
  // The hidden button also makes Form_KeyPress ignore a further "1".
  command14_->hide();
  picture5_->raise();
  picture5_->show();
  services_.events.processPending();
  // Shows the level hub, which unloads this screen: nothing here may run after it.
  openOwnLevelCatalogue(state_, navigator_);
}

void namesel::Command7_Click() {
  // A "0" typed while the hub is being opened does not leave the program under it.
  if (ending_ || !picture5_->isHidden()) {
    return;
  }
  const QString program = programMenuPath(state_);
  // Set before starting the menu, so no handler acts while the program ends.
  ending_ = true;
  if (Status failure = services_.launcher.start(program, {QStringLiteral("001")})) {
    // The student asked to leave: the program ends either way, after saying which menu
    // could not be started so that a teacher can mend the installation.
    QString text = QStringLiteral("プログラムメニューを起動できません。\n%1").arg(failure->message);
    // The path is added only when the launcher's message does not already name it.
    if (!text.contains(program)) text += u'\n' + program;
    services_.dialogs.warning(this, state_.programTitle, text);
    navigator_.endProgram(1);
    return;
  }
  // Exit code 0 after a good start, 1 when the menu could not be started.
  navigator_.endProgram(0);
}

void namesel::Label4_Click() {
  // A modal box centred over this window; Form_Activate runs after it closes, which resets the
  // mode and the filter state.
  frmver version(state_, this);
  version.move(x() + (width() - version.width()) / 2, y() + (height() - version.height()) / 2);
  version.exec();
  Form_Activate();
}

bool namesel::Form_KeyPress(const QString& text) {
  // "1" and "0" are used even while their button is hidden, so these characters never reach a list
  // or the combo.
  if (text == QStringLiteral("1")) {
    if (!command14_->isHidden()) {
      Command14_Click();
    }
    return true;
  }
  if (text == QStringLiteral("0")) {
    if (!command7_->isHidden()) {
      Command7_Click();
    }
    return true;
  }
  return false;
}

bool namesel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (Form_KeyPress(key->text())) {
      return true;
    }
    // Only the list takes Enter and Space as confirmation; elsewhere they keep their normal
    // meaning.
    if (watched == list1_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                              key->key() == Qt::Key_Space)) {
      Command14_Click();
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonRelease && watched == label4_) {
    Label4_Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Keys typed while the window itself has focus go through the same shortcuts.
void namesel::keyPressEvent(QKeyEvent* event) {
  if (!Form_KeyPress(event->text())) {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace tavelo
