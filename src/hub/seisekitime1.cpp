#include "hub/seisekitime1.h"

#include "core/catalogue.h"
#include "core/geometry.h"
#include "core/name_label.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "core/widgets/lines_view.h"
#include "drill/statistics_refresh.h"
#include "hub/column_texts.h"
#include "hub/data_panel.h"
#include "hub/graph_panel.h"
#include "hub/level_opening.h"
#include "hub/time_lists.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/services.h"
#include "storage/outbox.h"
#include "storage/results_file.h"
#include "storage/roster.h"
#include "storage/text_items.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>
#include <limits>

namespace tavelo {

namespace {

// The screen is laid out in twips for 1024 x 768 pixels.
constexpr int kFormWidth = 15360;
constexpr int kFormHeight = 11520;
constexpr double kMarginShare = 0.02;  // left margin of the first column, share of the width
constexpr int kSharedColumnSpace = 14592;
constexpr int kScrolledColumnWidth = 3456;
constexpr int kPracticeTime = 600;

// Heading of the lists; the columns start just below it.
constexpr int kLabel5Top = 1560;
constexpr int kLabel5Height = 420;
constexpr int kScrollTop = 10980;
constexpr int kScrollHeight = 300;

const QColor kLightGrey(224, 224, 224);

// Counts the rebuilds running, and keeps the choice that started the outermost one.
class Rebuild {
 public:
  Rebuild(int& running, const std::function<void()>& onFirst) : running_(running) {
    if (running_++ == 0) onFirst();
  }
  ~Rebuild() { --running_; }
  Rebuild(const Rebuild&) = delete;
  Rebuild& operator=(const Rebuild&) = delete;

 private:
  int& running_;
};

// A progress bar paints itself, and so the window, at once on every step it takes. While a
// rebuild runs, its bars take their steps quietly; the window shows where they stand when it
// next lets events run.
class QuietBars {
 public:
  explicit QuietBars(std::initializer_list<QWidget*> bars) : bars_(bars) {
    for (QWidget* bar : bars_) bar->setUpdatesEnabled(false);
  }
  ~QuietBars() {
    for (QWidget* bar : bars_) bar->setUpdatesEnabled(true);
  }
  QuietBars(const QuietBars&) = delete;
  QuietBars& operator=(const QuietBars&) = delete;

 private:
  std::vector<QWidget*> bars_;
};

}  // namespace

seisekitime1::seisekitime1(SharedState& state, platform::Services& services, Navigator& navigator,
                           QWidget* parent)
    : ScreenWindow(parent, QStringLiteral("seisekitime1"), state.programTitle,
                   QSize(ScreenStyle(state.screenScale).twips(kFormWidth),
                         ScreenStyle(state.screenScale).twips(kFormHeight)),
                   ScreenStyle(state.screenScale).gothic(10)),
      state_(state),
      style_(state.screenScale),
      services_(services),
      navigator_(navigator),
      levelCount_(std::clamp<int>(state.levelCount, 1, kMaxLevel - 1)) {
  // Loading: colours, column width, the fixed controls, the columns and the covers.
  lists_.period = 3;
  fillBackground(this, state_.seasonColour);
  if (levelCount_ < 5) {
    columnWidth_ = static_cast<double>(kSharedColumnSpace) / levelCount_;
  } else {
    columnWidth_ = kScrolledColumnWidth;
  }
  columnLeft_ = static_cast<int>(kMarginShare * kFormWidth);
  buildFixedControls();
  buildColumns();
  picture7_ = new hub::DataPanel(this, state_, services_.dialogs, navigator_, [this] { unload(); });
  // The results graph of the current or a chosen student, with the hub's grade filter and
  // rankings.
  graphPanel_ = new hub::GraphPanel(
      this, state_, services_,
      {[this] { return combo1_->currentText(); },
       [this](int level, int student) { return lists_.rankFigures(listContext(), level, student); },
       [this] { return refreshResults(); }});
  connect(command17_, &QPushButton::clicked, this, [this] { Command17_Click(); });

  picture2_->setGeometry(rect());
  picture2_->raise();
  picture6_->setGeometry(style_.twipRect(0, kLabel5Top, kFormWidth, kScrollTop - kLabel5Top));

  for (QWidget* child : findChildren<QWidget*>()) {
    child->installEventFilter(this);
  }
}

seisekitime1::~seisekitime1() = default;

void seisekitime1::buildFixedControls() {
  label11_ = addLabel(this, QStringLiteral("Label11"), {}, style_.twipRect(300, 60, 3400, 620),
                      style_.gothic(24, true));
  label12_ = addLabel(this, QStringLiteral("Label12"), {}, style_.twipRect(300, 700, 3400, 420),
                      style_.gothic(13, true));
  label13_ = addLabel(this, QStringLiteral("Label13"), {}, style_.twipRect(300, 1120, 3400, 330));

  labelWaiting_ = addLabel(this, QStringLiteral("LabelWaiting"), {},
                           style_.twipRect(3840, 1340, 4620, 300), style_.gothic(9, true));
  setTextColour(labelWaiting_, QColor(190, 30, 30));
  labelWaiting_->hide();

  const auto counter = [this](const char* panelName, const char* labelName, int top) {
    QFrame* panel =
        addPanel(this, QString::fromLatin1(panelName), style_.twipRect(3840, top, 2280, 540));
    QLabel* label = addLabel(panel, QString::fromLatin1(labelName), {},
                             QRect(QPoint(0, 0), panel->size()), style_.gothic(12));
    label->setAlignment(Qt::AlignCenter);
    return std::pair{panel, label};
  };
  std::tie(picture3_, label17_) = counter("Picture3", "Label17", 120);
  std::tie(picture4_, label18_) = counter("Picture4", "Label18", 780);
  fillBackground(picture3_, Qt::white);
  fillBackground(picture4_, Qt::white);

  picture5_ = addPanel(this, QStringLiteral("Picture5"), style_.twipRect(6300, 60, 2160, 1260));
  const std::array<QString, 3> kinds{QStringLiteral("ﾀｲﾑ表示"), QStringLiteral("ﾎﾟｲﾝﾄ表示"),
                                     QStringLiteral("個人ﾀｲﾑ")};
  for (int k = 0; k < 3; ++k) {
    option2_[k] = new QRadioButton(kinds[static_cast<std::size_t>(k)], picture5_);
    option2_[k]->setObjectName(controlName("Option2", k));
    option2_[k]->setGeometry(style_.twipRect(120, 60 + k * 390, 1980, 360));
    connect(option2_[k], &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) chosen([this, k] { Option2_Click(k); });
    });
  }
  picture1_ = addPanel(this, QStringLiteral("Picture1"), style_.twipRect(8580, 60, 2160, 1260));
  const std::array<QString, 3> which{QStringLiteral("BEST表示"), QStringLiteral("本日のみ"),
                                     QStringLiteral("オール表示")};
  for (int k = 1; k <= 3; ++k) {
    option1_[k] = new QRadioButton(which[static_cast<std::size_t>(k - 1)], picture1_);
    option1_[k]->setObjectName(controlName("Option1", k));
    option1_[k]->setGeometry(style_.twipRect(120, 60 + (k - 1) * 390, 1980, 360));
    connect(option1_[k], &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) chosen([this, k] { Option1_Click(k); });
    });
  }
  fillBackground(picture5_, Qt::white);
  fillBackground(picture1_, Qt::white);

  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setGeometry(style_.twipRect(10860, 120, 2040, 450));
  combo1_->setToolTip(QStringLiteral("表示する学年を選びます"));
  combo1_->addItems(storage::gradeFilterTexts());
  const int filterIndex = combo1_->findText(state_.gradeFilter);
  combo1_->setCurrentIndex(filterIndex >= 0 ? filterIndex : 0);
  connect(combo1_, &QComboBox::activated, this,
          [this](int) { chosen([this] { Combo1_Click(); }); });

  combo2_ = new QComboBox(this);
  combo2_->setObjectName(QStringLiteral("Combo2"));
  combo2_->setGeometry(style_.twipRect(7680, kLabel5Top - 30, 3300, 450));
  combo2_->addItems(hub::periodNames());
  combo2_->setCurrentIndex(2);  // "　　１ヶ月間の全成績"
  combo2_->hide();
  connect(combo2_, &QComboBox::activated, this,
          [this](int) { chosen([this] { Combo2_Click(); }); });

  command27_ = addButton(this, QStringLiteral("Command27"), QStringLiteral("印刷"),
                         style_.twipRect(10860, 660, 960, 450));
  connect(command27_, &QPushButton::clicked, this, [this] { navigator_.showWorksheetSettings(); });
  command16_ = addButton(this, QStringLiteral("Command16"), QStringLiteral("個人別ﾀｲﾑ"),
                         style_.twipRect(10860, 1140, 1000, 420));
  command16_->hide();
  command17_ = addButton(this, QStringLiteral("Command17"), QStringLiteral("グラフ"),
                         style_.twipRect(11940, 660, 960, 450));
  command17_->hide();
  command1_ = addButton(this, QStringLiteral("Command1"), QStringLiteral("戻る(0)"),
                        style_.twipRect(13080, 120, 1980, 720), style_.gothic(14, true));
  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  command8_ = addButton(this, QStringLiteral("Command8"), QStringLiteral("データ処理"),
                        style_.twipRect(13080, 960, 1980, 450));
  command8_->hide();
  connect(command8_, &QPushButton::clicked, this, [this] { Command8_Click(); });

  label5_ = addLabel(this, QStringLiteral("Label5"), QStringLiteral("ベスト成績"),
                     style_.twipRect(columnLeft_, kLabel5Top, 7200, kLabel5Height),
                     style_.gothic(13, true));

  hScroll1_ = new QScrollBar(Qt::Horizontal, this);
  hScroll1_->setObjectName(QStringLiteral("HScroll1"));
  hScroll1_->setGeometry(
      style_.twipRect(columnLeft_, kScrollTop, kSharedColumnSpace, kScrollHeight));
  if (levelCount_ < 5) {
    hScroll1_->setRange(1, 1);
    hScroll1_->hide();
  } else {
    hScroll1_->setRange(1, levelCount_ - 3);
  }
  hScroll1_->setPageStep(1);
  connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });

  // The waiting covers: a message and a progress bar on the season colour, hidden until used.
  const auto cover = [&](const char* name, const CoverText& message, const char* barName,
                         const QRect& barRect, QProgressBar*& bar) {
    QFrame* picture = addCover(this, QString::fromLatin1(name), QRect(), state_.seasonColour,
                               message, QFrame::StyledPanel);
    bar = new QProgressBar(picture);
    bar->setObjectName(QString::fromLatin1(barName));
    bar->setGeometry(barRect);
    return picture;
  };
  picture6_ = cover("Picture6",
                    {QStringLiteral("Label21"), QStringLiteral("Just a momento, please."),
                     style_.twipRect(0, 1200, kFormWidth, 600), style_.gothic(20)},
                    "ProgressBar2", style_.twipRect(3840, 2100, 7680, 360), progressBar2_);
  picture6_->hide();
  heldChoices_ = std::make_unique<HeldChoices>(
      std::initializer_list<QAbstractButton*>{option1_[1], option1_[2], option1_[3], option2_[0],
                                              option2_[1], option2_[2]},
      std::initializer_list<QComboBox*>{combo1_, combo2_});
  picture2_ = cover("Picture2",
                    {QStringLiteral("Label20"), QStringLiteral("Just a moment, please."),
                     style_.twipRect(0, 4200, kFormWidth, 900), style_.gothic(26.25)},
                    "ProgressBar1", style_.twipRect(3840, 5400, 7680, 360), progressBar1_);
}

void seisekitime1::buildColumns() {
  columns_.resize(static_cast<std::size_t>(levelCount_) + 1);
  const hub::ColumnFrame frame{static_cast<double>(columnLeft_), columnWidth_,
                               kLabel5Top + 1.05 * kLabel5Height, kScrollTop};
  for (int i = 1; i <= levelCount_; ++i) {
    columns_[static_cast<std::size_t>(i)] = hub::LevelColumn::make(
        this, style_, state_, frame, i, [this, i] { Label3_Click(i); },
        [this, i] { Command4_Click(i); });
  }
}

void seisekitime1::Command17_Click() {
  graphPanel_->Command17_Click();
}

bool seisekitime1::refreshStatistics() {
  if (!drill::refreshStatisticsOrEnd(state_, services_, navigator_, this, ending_)) return false;
  lists_.statisticsChanged();
  return true;
}

bool seisekitime1::refreshResults() {
  const auto changed = storage::resultsChangedSinceLoad(state_, services_);
  if (!changed) {
    // The graph is drawn from the results read last.
    services_.dialogs.warning(this, state_.programTitle, changed.error().message);
    return true;
  }
  return !*changed || refreshStatistics();
}

void seisekitime1::activate() {
  if (unloaded() || ending_) {
    return;
  }
  platform::EventPump& events = services_.events;
  const bool teacher = hub::isTeacher(state_.studentName);
  command27_->setVisible(teacher && state_.hubPrintSwitch == 1);
  command8_->setVisible(teacher);
  graphPanel_->setTeacher(teacher);

  const QTime now = services_.clock.now().time();
  label17_->setText(hub::minutesLine(now, state_.studentStartSeconds));
  keysEnabled_ = 0;
  picture2_->setGeometry(0, 0, width(), height());
  picture2_->raise();
  picture2_->show();
  progressBar1_->show();
  events.processPending();

  option1_[1]->setText(QStringLiteral("累計順"));
  option1_[2]->setText(QStringLiteral("本日順"));
  if (unloadNameSelection) {
    unloadNameSelection();
  }
  if (!refreshStatistics()) {
    return;
  }
  // Loading delivered what it could: what is left waits for the share.
  const auto waiting =
      storage::waitingRecords(state_.outboxFolder, storage::resultsFilePath(state_));
  labelWaiting_->setText(
      QStringLiteral("この コンピュータに送り待ちの成績 %1 件").arg(waiting.size()));
  labelWaiting_->setToolTip(QStringLiteral(
      "共有フォルダの成績ファイルに届いていない成績です。ネットワークが戻ると自動で送ります。"));
  labelWaiting_->setVisible(teacher && !waiting.empty() && !state_.outboxFolder.isEmpty());

  state_.totalTries = hub::totalTriesToday(state_, state_.studentIndex);
  label18_->setText(QStringLiteral("本日総回数＝") + QString::number(state_.totalTries) + u'回');
  progressBar1_->setMaximum(levelCount_);
  lists_.listMode = 2;
  state_.listShown = 1;

  activating_ = 1;
  {
    const QSignalBlocker blocker(option1_[1]);
    option1_[1]->setChecked(true);
  }
  Option1_Click(1);
  Option2_Click(1);
  {
    const QSignalBlocker blocker(option2_[1]);
    option2_[1]->setChecked(true);
  }
  command1_->setEnabled(true);
  activating_ = 0;

  for (int i = 1; i <= levelCount_; ++i) {
    if (isPracticeLevel(state_, i)) {
      state_.criteriaTargetTime[i] = kPracticeTime;
      state_.criteriaMinimumTime[i] = kPracticeTime;
    } else {
      columns_[static_cast<std::size_t>(i)].list5->show();
    }
  }

  picture6_->hide();
  showName(label12_, state_.studentGrade + u' ' + storage::trimBlanks(state_.studentName));
  showName(label13_, state_.siteName + u':' + QString::number(state_.studentIndex));
  label11_->setFont(style_.gothic(state_.programTitle.size() > 9 ? 20 : 24, true));
  label11_->setText(state_.programTitle);

  if (state_.hubScrollPos == 0 || state_.hubScrollPos > hScroll1_->maximum()) {
    state_.hubScrollPos = 1;
  }
  {
    const QSignalBlocker blocker(hScroll1_);
    hScroll1_->setValue(state_.hubScrollPos);
  }
  layColumnsOut();

  events.processPending();
  for (int i = 2; i <= levelCount_; ++i) {
    columns_[static_cast<std::size_t>(i)].command4->setEnabled(false);
  }
  for (int i = 1; i <= levelCount_; ++i) {
    const hub::LevelColumn& c = columns_[static_cast<std::size_t>(i)];
    fillBackground(c.label7, kLightGrey);
    fillBackground(c.label8, kLightGrey);
    if (isPracticeLevel(state_, i)) c.hidePracticeRows();
    c.command4->setEnabled(true);
    c.showCounts(state_, state_.studentIndex, i);
  }

  applyLevelOpening();

  picture2_->hide();
  progressBar1_->hide();
  events.processPending();
  keysEnabled_ = 1;
}

void seisekitime1::applyLevelOpening() {
  for (int i = 1; i <= levelCount_; ++i) {
    columns_[static_cast<std::size_t>(i)].command4->setEnabled(false);
  }
  const hub::LevelOpening opening = hub::levelOpeningRule(state_);
  state_.goalPassed = opening.goalPassed ? 1 : 0;
  for (int i = 1; i <= levelCount_; ++i) {
    hub::LevelColumn& c = columns_[static_cast<std::size_t>(i)];
    c.command4->setEnabled(opening.open[static_cast<std::size_t>(i)]);
    switch (opening.cover[static_cast<std::size_t>(i)]) {
      case hub::OverdoCover::kHidden:
        c.text1->hide();
        break;
      case hub::OverdoCover::kShown:
        c.text1->setText(QStringLiteral("やりすぎ禁止"));
        c.text1->raise();
        c.text1->show();
        break;
      case hub::OverdoCover::kUnchanged:
        break;
    }
  }
}

void seisekitime1::layColumnsOut() {
  const int p = hScroll1_->value();
  for (int i = 1; i <= levelCount_; ++i) {
    double x = columnLeft_ + (i - p) * columnWidth_;
    if (x < 0) {
      x = kFormWidth;  // scrolled off to the left: out of sight
    }
    columns_[static_cast<std::size_t>(i)].moveTo(style_, x, columnWidth_);
  }
}

void seisekitime1::HScroll1_Change() {
  const int value = hScroll1_->value();
  state_.hubScrollPos = static_cast<qint16>(value > levelCount_ ? 1 : value);
  layColumnsOut();
}

void seisekitime1::回数など表示() {
  for (int i = 1; i <= levelCount_; ++i) {
    hub::LevelColumn& c = columns_[static_cast<std::size_t>(i)];
    c.label9->setText(QStringLiteral("今日"));
    c.label10->setText(QStringLiteral("今まで"));
    c.list5->lines().clear();
  }
}

void seisekitime1::成績リスト色表示() {
  for (int i = 1; i <= levelCount_; ++i) {
    if (lists_.listMode == 2 || (lists_.listMode == 1 && state_.levelRecorded[i] == 1)) {
      成績リスト色表示単独(i);
    }
  }
}

void seisekitime1::成績リスト色表示単独(int level) {
  LinesView* list = columns_[static_cast<std::size_t>(level)].list5;
  if (list->count() > 0) list->clearChoice();
}

void seisekitime1::Command3_Click(int level) {
  hub::LevelColumn& c = columns_[static_cast<std::size_t>(level)];
  c.label9->setText(QStringLiteral("今日"));
  c.label10->setText(QStringLiteral("今まで"));
  const hub::ListContext context = listContext();
  const hub::SharedEntries entries = lists_.ranking(context, level);
  c.list5->lines().clear();
  services_.events.processPending();
  showLines(level, context,
            lists_.listMode == 2 ? hub::LineKind::kPointRanking : hub::LineKind::kTimeRanking,
            entries);
  // The line before the current student's at the top, so that both are in view.
  const int row = hub::currentStudentRow(context, *entries);
  if (row >= 0) c.list5->scrollToRow(std::max(0, row - 1), QAbstractItemView::PositionAtTop);
  成績リスト色表示単独(level);
}

void seisekitime1::showLines(int level, const hub::ListContext& context, hub::LineKind kind,
                             hub::SharedEntries entries) {
  const auto count = static_cast<int>(entries->size());
  columns_[static_cast<std::size_t>(level)].list5->lines().setLines(
      count, [context, kind, entries = std::move(entries)](int row) {
        return hub::lineText(context, kind, (*entries)[static_cast<std::size_t>(row)]);
      });
}

hub::ListContext seisekitime1::listContext() const {
  return {state_, combo1_->currentText(), hub::listsHideOtherNames(state_)};
}

void seisekitime1::showDrills(const hub::ListChoice& choice) {
  const auto newest = storage::readNewestRecords(state_, services_, choice.newestRecords);
  if (!newest) {
    services_.dialogs.warning(this, state_.programTitle, newest.error().message);
    return;
  }
  const QuietBars quiet{progressBar2_};
  progressBar2_->reset();
  progressBar2_->setMaximum(static_cast<int>(
      std::min<qint64>((newest->recordCount + 1) * 11 / 10, std::numeric_limits<int>::max())));
  const hub::ListContext context = listContext();
  hub::LevelEntries lists = lists_.drills(choice, context, *newest, services_.clock.now());
  for (int i = 1; i <= levelCount_; ++i) {
    showLines(
        i, context, choice.kind,
        std::make_shared<const hub::ListEntries>(std::move(lists[static_cast<std::size_t>(i)])));
  }
  progressBar2_->setValue(
      static_cast<int>(std::min<qint64>(newest->recordCount, progressBar2_->maximum())));
}

void seisekitime1::showLists() {
  for (int i = 1; i <= levelCount_; ++i) {
    if (!isPracticeLevel(state_, i)) {
      columns_[static_cast<std::size_t>(i)].list5->show();
    }
  }
}

void seisekitime1::rankEachLevel(bool movesActivationBar) {
  const QuietBars quiet{progressBar1_, progressBar2_};
  if (movesActivationBar) progressBar1_->reset();
  progressBar2_->reset();
  progressBar2_->setMaximum(levelCount_);
  for (int i = 1; i <= levelCount_; ++i) {
    progressBar2_->setValue(i);
    if (movesActivationBar) progressBar1_->setValue(std::min(i, progressBar1_->maximum()));
    if (isPracticeLevel(state_, i)) {
      columns_[static_cast<std::size_t>(i)].hidePracticeRows();
    } else {
      Command3_Click(i);
    }
  }
}

void seisekitime1::chosen(const std::function<void()>& handler) {
  // A rebuild lets window events run: a click then would start a second rebuild inside the
  // first, which changes the kind of list halfway. It is undone instead.
  if (rebuilding()) {
    heldChoices_->putBack();
    return;
  }
  handler();
}

void seisekitime1::Option1_Click(int index) {
  const Rebuild rebuild(rebuilds_, [this] { heldChoices_->hold(); });
  command1_->setEnabled(false);
  for (int i = 1; i <= levelCount_; ++i) {
    columns_[static_cast<std::size_t>(i)].command4->setEnabled(false);
    columns_[static_cast<std::size_t>(i)].list5->hide();
  }
  picture6_->raise();
  picture6_->show();
  combo2_->hide();
  picture1_->setEnabled(false);
  services_.events.processPending();

  const hub::ListChoice choice = lists_.option1(index);
  if (choice.heading) label5_->setText(*choice.heading);
  if (choice.listShown != 0) state_.listShown = choice.listShown;
  if (choice.clearsLists) 回数など表示();
  if (choice.source == hub::ListSource::kRankings) {
    rankEachLevel(choice.movesActivationBar);
  } else {
    showDrills(choice);
    if (choice.source == hub::ListSource::kPeriodDrills) services_.events.processPending();
  }
  if (choice.clearsSelections) 成績リスト色表示();
  if (choice.showsPeriodBox) combo2_->show();
  picture1_->setEnabled(true);

  command1_->setEnabled(true);
  applyLevelOpening();
  showLists();
  picture6_->hide();
}

void seisekitime1::Option2_Click(int index) {
  const Rebuild rebuild(rebuilds_, [this] { heldChoices_->hold(); });
  command17_->hide();
  graphPanel_->hide();
  command1_->setEnabled(false);
  for (int i = 1; i <= levelCount_; ++i) {
    columns_[static_cast<std::size_t>(i)].command4->setEnabled(false);
    columns_[static_cast<std::size_t>(i)].list5->hide();
  }
  picture6_->raise();
  picture6_->show();
  services_.events.processPending();
  if (activating_ == 1) {
    return;  // the activation finishes the work itself
  }
  if (index == 2) {
    command17_->show();
    combo2_->hide();
    Command16_Click();
    return;
  }
  if (index == 1) combo2_->hide();
  int selected = 1;
  for (int k = 1; k <= 3; ++k) {
    if (option1_[k]->isChecked()) selected = k;
  }
  const hub::OptionCaptions captions = lists_.option2(index, selected);
  for (int k = 1; k <= 3; ++k) {
    const QString& caption = captions[static_cast<std::size_t>(k - 1)];
    if (!caption.isEmpty()) option1_[k]->setText(caption);
  }
  option1_[3]->show();
  if (index == 1) services_.events.processPending();
  Option1_Click(selected);
}

void seisekitime1::Command16_Click() {
  // The graph panel's choosers: the listed students of the roster file, and the levels.
  graphPanel_->fillChoosers();

  const hub::ListChoice choice = hub::ListKinds::personalTimes();
  state_.listShown = choice.listShown;
  回数など表示();
  label5_->setText(*choice.heading);
  showDrills(choice);
  picture6_->hide();
  showLists();
  command1_->setEnabled(true);
  // The start buttons were closed for the rebuild; open them again.
  applyLevelOpening();
}

void seisekitime1::Combo2_Click() {
  if (option1_[3]->isChecked()) {
    lists_.period = combo2_->currentIndex() + 1;
    Option1_Click(3);
  }
}

void seisekitime1::Combo1_Click() {
  // The hub's filter is its own: name selection's choice (gradeFilter) stays as it was.
  Option2_Click(option2_[0]->isChecked() ? 0 : 1);
  if (levelCount_ >= 1) {
    columns_[1].command4->setFocus();
  }
}

void seisekitime1::Command8_Click() {
  picture7_->showInFront();
}

void seisekitime1::Command4_Click(int level) {
  if (level < 1 || level > levelCount_) {
    return;
  }
  hub::LevelColumn& c = columns_[static_cast<std::size_t>(level)];
  // Ignored while the data panel is open, for a closed level, and while the hub is busy.
  if (!picture7_->isHidden() || !c.command4->isEnabled() || busy()) {
    return;
  }
  picture2_->raise();
  picture2_->show();
  state_.levelIndex = static_cast<qint16>(level);
  // Off before events run: a key or click arriving meanwhile must not start or leave too.
  keysEnabled_ = 0;
  services_.events.processPending();
  startDrill(state_, navigator_, services_.events);
}

void seisekitime1::Label3_Click(int level) {
  if (level < 1 || level > levelCount_) {
    return;
  }
  hub::LevelColumn& c = columns_[static_cast<std::size_t>(level)];
  if (!picture7_->isHidden() || !c.command4->isEnabled() || busy()) {
    return;
  }
  state_.levelIndex = static_cast<qint16>(level);
  keysEnabled_ = 0;
  startDrill(state_, navigator_, services_.events);
  unload();
}

void seisekitime1::Command1_Click() {
  if (!command1_->isEnabled() || ending_ || busy()) {
    return;
  }
  platform::EventPump& events = services_.events;
  Navigator& navigator = navigator_;
  picture2_->raise();
  picture2_->show();
  keysEnabled_ = 0;
  events.processPending();
  // Name selection unloads this screen when it becomes active.
  navigator.showNameSelection();
  events.processPending();
}

bool seisekitime1::Form_KeyPress(const QString& text) {
  if (keysEnabled_ == 0 || text.size() != 1) {
    return false;
  }
  const QChar key = text.at(0);
  if (key >= u'1' && key <= u'9') {
    const int level = key.digitValue();
    if (levelCount_ > level - 1) {
      Command4_Click(level);
    }
    return true;
  }
  if (key >= u'a' && key <= u'd') {
    const int level = 10 + (key.unicode() - u'a');
    if (levelCount_ > level - 1) {
      Command4_Click(level);
    }
    return true;
  }
  if (key == u'0') {
    if (command1_->isEnabled()) {
      Command1_Click();
    }
    return true;
  }
  return false;
}

bool seisekitime1::textFieldHasFocus() const {
  return takesTypedText(focusWidget());
}

bool seisekitime1::eventFilter(QObject* watched, QEvent* event) {
  // While a text field has the focus every key is text, also one that the field passes on
  // to the panel around it.
  if (event->type() == QEvent::KeyPress && !textFieldHasFocus()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The digits of the number pad are shortcuts too; with Ctrl or Alt a key is not.
    if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
      if (Form_KeyPress(key->text())) {
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void seisekitime1::keyPressEvent(QKeyEvent* event) {
  if (textFieldHasFocus() || !Form_KeyPress(event->text())) {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace tavelo
