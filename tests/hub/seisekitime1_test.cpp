#include "hub/seisekitime1.h"
#include "core/widgets/lines_view.h"
#include "demo_fixture.h"
#include "list_fixture.h"
#include "storage/file_names.h"
#include "storage/outbox.h"
#include "storage/results_file.h"
#include "storage/roster.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;

// The hub for student 1 ("青木　さくら", 小１), who confirmed the name at 9:30.
class LevelHub : public testing::DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    buildLevelCatalogue(*state);
    state->studentIndex = 1;
    state->studentName = u"青木　さくら"_s.leftJustified(20, u' ');
    state->studentGrade = u"小１"_s;
    state->studentStartSeconds = 9 * 3600 + 30 * 60;
    state->gradeFilter = u"全学年"_s;
  }
  void TearDown() override { delete hub; }

 public:
  void open() {
    delete hub;
    hub = new seisekitime1(*state, fakes.services, navigator);
    hub->unloadNameSelection = [this] { ++nameSelectionUnloads; };
    hub->show();
    hub->activate();
  }
  template <typename T>
  T* find(const QString& name) const {
    auto* child = hub->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  // The group of the lists, as name selection loads it.
  void loadRoster() const { ASSERT_TRUE(storage::loadRoster(*state, QDate(2026, 12, 10)).ok()); }
  QString text(const QString& label) const { return find<QLabel>(label)->text(); }
  QPushButton* start(int level) const { return find<QPushButton>(u"Command4_%1"_s.arg(level)); }
  std::vector<int> openLevels() const {
    std::vector<int> open;
    for (int i = 1; i <= state->levelCount; ++i) {
      if (start(i)->isEnabled()) open.push_back(i);
    }
    return open;
  }

  seisekitime1* hub = nullptr;
  int nameSelectionUnloads = 0;
};

TEST_F(LevelHub, FiveLevelsScrollAndTheRememberedPositionIsReset) {
  state->hubScrollPos = 3;
  open();
  EXPECT_DOUBLE_EQ(hub->columnWidth(), 3456);
  auto* scroll = find<QScrollBar>(u"HScroll1"_s);
  EXPECT_FALSE(scroll->isHidden());
  EXPECT_EQ(scroll->maximum(), 2);
  EXPECT_EQ(state->hubScrollPos, 1);
  auto* list1 = find<LinesView>(u"List5_1"_s);
  auto* list2 = find<LinesView>(u"List5_2"_s);
  EXPECT_EQ(list1->width(), 230);  // 3456 twips
  EXPECT_EQ(list1->x(), 20);       // 2 % of 15360 twips
  EXPECT_NEAR(list2->x() - list1->x(), 230, 1);
  EXPECT_EQ(start(3)->x(), 481);  // (307 + 2 x 3456) twips

  scroll->setValue(2);  // level 1 leaves the screen, level 2 takes its place
  EXPECT_EQ(state->hubScrollPos, 2);
  EXPECT_EQ(list2->x(), 20);
  EXPECT_GE(list1->x(), hub->width());
  EXPECT_EQ(find<QLabel>(u"Label3_2"_s)->x(), 67);  // after the number: 307 + 691.2 twips
}

TEST_F(LevelHub, FourLevelsShareTheWidthWithoutAScrollBar) {
  buildLevelCatalogue(*state);
  state->levelCount = 4;
  open();
  EXPECT_DOUBLE_EQ(hub->columnWidth(), 3648);
  EXPECT_TRUE(find<QScrollBar>(u"HScroll1"_s)->isHidden());
  EXPECT_EQ(find<LinesView>(u"List5_4"_s)->width(), 243);
  EXPECT_EQ(hub->findChild<QListView*>(u"List5_5"_s), nullptr);
}

TEST_F(LevelHub, ColumnsAndSummaryLines) {
  // Today two drills on level 1 (target 25 s: 15 + 12 points), three days ago one on
  // level 2 (5 points), and someone else's drill that must not count.
  appendDrills({{0, 1, 1, 10}, {0, 1, 1, 12}, {3, 1, 2, 20}, {0, 2, 1, 5}});
  fakes.clock.set(QDateTime(QDate(2026, 12, 10), QTime(10, 0, 59)));
  open();
  EXPECT_EQ(text(u"Label3_1"_s), u"ﾚﾍﾞﾙ1"_s);
  EXPECT_EQ(find<QLabel>(u"Label3_1"_s)->toolTip(), u"ﾚﾍﾞﾙ1"_s);
  EXPECT_EQ(text(u"Label1_5"_s), u"5"_s);
  EXPECT_EQ(start(2)->text(), u"ｽﾀｰﾄ(&2)"_s);
  EXPECT_EQ(text(u"Label9_1"_s), u"今日"_s);
  EXPECT_EQ(text(u"Label10_1"_s), u"今まで"_s);
  EXPECT_EQ(text(u"Label14_1"_s), u"2回/27点"_s);
  EXPECT_EQ(text(u"Label15_1"_s), u"2回/27点"_s);
  EXPECT_EQ(text(u"Label14_2"_s), u"-----"_s);
  EXPECT_EQ(text(u"Label15_2"_s), u"1回/5点"_s);
  EXPECT_EQ(text(u"Label15_3"_s), u"------"_s);
  EXPECT_EQ(text(u"Label8_1"_s), u"最近14日=2回 / 27点"_s);
  EXPECT_EQ(text(u"Label8_2"_s), u"最近14日=1回 / 5点"_s);
  EXPECT_EQ(text(u"Label7_1"_s), u"目標=25秒 5回/40点(×1)"_s);
  EXPECT_EQ(text(u"Label7_5"_s), u"目標=50秒 5回/40点(×1.5)"_s);
  EXPECT_EQ(text(u"Label11"_s), u"Tavelo"_s);
  EXPECT_EQ(text(u"Label12"_s), u"小１ 青木　さくら"_s);
  EXPECT_EQ(text(u"Label13"_s), u"みどり教室:1"_s);
  EXPECT_EQ(text(u"Label17"_s), u"起動後30分"_s);
  EXPECT_EQ(text(u"Label18"_s), u"本日総回数＝2回"_s);
  EXPECT_EQ(text(u"Label5"_s), u"獲得ポイント（今まで順位）"_s);
  EXPECT_EQ(state->totalTries, 2);
  EXPECT_EQ(hub->keysEnabled(), 1);
  EXPECT_TRUE(find<QFrame>(u"Picture2"_s)->isHidden());
  EXPECT_TRUE(find<QFrame>(u"Picture6"_s)->isHidden());
  EXPECT_TRUE(find<QFrame>(u"Picture7"_s)->isHidden());
  EXPECT_TRUE(find<QPushButton>(u"Command8"_s)->isHidden());
  EXPECT_TRUE(find<QPushButton>(u"Command27"_s)->isHidden());
  EXPECT_EQ(openLevels(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(nameSelectionUnloads, 1);

  // The next activation counts a drill recorded in between.
  appendDrills({{0, 1, 2, 20}});
  hub->activate();
  EXPECT_EQ(text(u"Label14_2"_s), u"1回/5点"_s);
  EXPECT_EQ(text(u"Label8_2"_s), u"最近14日=2回 / 10点"_s);
  EXPECT_EQ(text(u"Label18"_s), u"本日総回数＝3回"_s);
}

QStringList lines(const QListWidget* list) {
  QStringList all;
  for (int i = 0; i < list->count(); ++i) all.append(list->item(i)->text());
  return all;
}
QStringList lines(const LinesView* list) {
  QStringList all;
  for (int i = 0; i < list->count(); ++i) all.append(list->line(i));
  return all;
}

TEST_F(LevelHub, EveryListKindFromTheOptionButtons) {
  // Level 1 (target 25 s): student 1 drilled 10 s and 12 s today, student 2 5 s; student 1
  // also drilled level 2 three days ago.
  appendDrills({{0, 1, 1, 10}, {0, 1, 1, 12}, {3, 1, 2, 20}, {0, 2, 1, 5}});
  loadRoster();
  open();
  auto* list1 = find<LinesView>(u"List5_1"_s);
  auto* list2 = find<LinesView>(u"List5_2"_s);
  const auto option = [this](const char* name) {
    find<QRadioButton>(QString::fromLatin1(name))->click();
  };
  // Activation: the ranking by points so far, the roster's 43 listed students.
  ASSERT_EQ(list1->count(), 43);
  EXPECT_EQ(lines(list1).mid(0, 3),
            (QStringList{u"1①石田　れん 30/   30"_s, u"2●青木　さく 27/   27"_s,
                         u"3①上野　ひな  0/    0"_s}));
  EXPECT_EQ(find<QRadioButton>(u"Option1_1"_s)->text(), u"累計順"_s);

  option("Option1_2");  // today's points: only those with points today
  EXPECT_EQ(text(u"Label5"_s), u"獲得ポイント（今日の順位）"_s);
  EXPECT_EQ(list1->count(), 2);
  EXPECT_EQ(list2->count(), 0);

  option("Option2_0");  // time mode, today's drills in file order
  EXPECT_EQ(find<QRadioButton>(u"Option1_2"_s)->text(), u"本日のみ"_s);
  EXPECT_EQ(text(u"Label5"_s), u"本日の成績"_s);
  EXPECT_EQ(lines(list1),
            (QStringList{u"  10秒 09:00●青木　さく●15"_s, u"  12秒 09:00●青木　さく●12"_s,
                         u"   5秒 09:00①石田　れん①30"_s}));
  EXPECT_EQ(state->listShown, 2);

  option("Option1_1");  // best times
  EXPECT_EQ(text(u"Label5"_s), u"ベスト成績"_s);
  EXPECT_EQ(lines(list1).mid(0, 3),
            (QStringList{u"1①石田　れん    5 　"_s, u"2●青木　さく    10 ●"_s,
                         u"--①上野　ひな------ 　"_s}));

  option("Option1_3");  // all drills of the last 30 days, then of this week (from Monday)
  auto* combo2 = find<QComboBox>(u"Combo2"_s);
  EXPECT_FALSE(combo2->isHidden());
  EXPECT_EQ(text(u"Label5"_s), QString());
  EXPECT_EQ(lines(list2), QStringList{u"  20秒 12/07●青木　さく●5"_s});
  combo2->setCurrentIndex(0);
  hub->Combo2_Click();
  EXPECT_EQ(list2->count(), 1);
  EXPECT_TRUE(find<QFrame>(u"Picture6"_s)->isHidden());
  EXPECT_EQ(openLevels(), (std::vector<int>{1, 2, 3, 4, 5}));

  option("Option2_1");  // point mode keeps "すべて": points first
  EXPECT_EQ(find<QRadioButton>(u"Option1_3"_s)->text(), u"すべて"_s);
  EXPECT_EQ(lines(list2), QStringList{u"    5 12/07●青木　さく●20秒"_s});

  option("Option2_2");  // the student's own drills, and the graph panel's choosers
  EXPECT_EQ(text(u"Label5"_s), u"個人別ﾀｲﾑ"_s);
  EXPECT_EQ(lines(list1),
            (QStringList{u"2026/12/10 9:00:00  10秒"_s, u"2026/12/10 9:00:00  12秒"_s}));
  EXPECT_EQ(lines(list2), QStringList{u"2026/12/07 9:00:00  20秒"_s});
  EXPECT_FALSE(find<QPushButton>(u"Command17"_s)->isHidden());
  EXPECT_EQ(lines(find<QListWidget>(u"List3"_s)),
            (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
  auto* students = find<LinesView>(u"List2"_s);
  ASSERT_EQ(students->count(), 43);
  EXPECT_EQ(students->line(0), u"小１ /  青木　さくら/1"_s);
  EXPECT_EQ(openLevels(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A rebuild lets window events run between the levels: a click on another kind of list or
// on the filter then must not start a second rebuild inside the first.
// The classroom's privacy switch: a pupil sees the other pupils' names as asterisks of the
// name field's width in the rankings and the time lists, and their own line as before; a
// teacher sees every name.
TEST_F(LevelHub, ThePrivacySwitchHidesOtherPupilsNamesFromPupilsOnly) {
  appendDrills({{0, 1, 1, 10}, {0, 2, 1, 5}});
  loadRoster();
  state->hideOtherNames = true;
  open();
  auto* list1 = find<LinesView>(u"List5_1"_s);
  const auto option = [this](const char* name) {
    find<QRadioButton>(QString::fromLatin1(name))->click();
  };
  // Points so far.
  EXPECT_EQ(lines(list1).mid(0, 3),
            (QStringList{u"1①＊＊＊＊＊ 30/   30"_s, u"2●青木　さく 15/   15"_s,
                         u"3①＊＊＊＊＊  0/    0"_s}));
  option("Option2_0");  // time mode: best times
  EXPECT_EQ(lines(list1).mid(0, 2),
            (QStringList{u"1①＊＊＊＊＊    5 　"_s, u"2●青木　さく    10 ●"_s}));
  option("Option1_2");  // today's drills
  EXPECT_EQ(lines(list1),
            (QStringList{u"  10秒 09:00●青木　さく●15"_s, u"   5秒 09:00①＊＊＊＊＊①30"_s}));
  // The lines keep their width: a hidden name is as wide as a shown one.
  EXPECT_EQ(lines(list1)[0].size(), lines(list1)[1].size());

  // A teacher sees the names.
  state->studentIndex = 100;
  state->studentName = u"先生"_s.leftJustified(20, u' ');
  open();  // a new hub: its lists are new too
  EXPECT_EQ(lines(find<LinesView>(u"List5_1"_s)).mid(0, 2),
            (QStringList{u"1①石田　れん 30/   30"_s, u"2①青木　さく 15/   15"_s}));
}

// The hub of a pupil of the demo class with the privacy switch on.
TEST_F(LevelHub, ScreenshotWithHiddenNames) {
  const QString folder = qEnvironmentVariable("TAVELO_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR is not set";
  }
  writeDemoHistory();
  loadRoster();
  state->hideOtherNames = true;
  open();
  QApplication::processEvents();
  ASSERT_TRUE(hub->grab().save(QDir(folder).filePath(u"screenshot-hub-hidden-names.png"_s)));
}

TEST_F(LevelHub, ClicksOnTheListButtonsWaitWhileAListIsRebuilt) {
  appendDrills({{0, 1, 1, 10}, {0, 1, 1, 12}, {3, 1, 2, 20}, {0, 2, 1, 5}});
  loadRoster();
  open();
  auto* list1 = find<LinesView>(u"List5_1"_s);
  auto* combo1 = find<QComboBox>(u"Combo1"_s);
  // The clicks arrive once level 1's ranking has its lines, while the others are built.
  QTimer clicks;
  clicks.setSingleShot(true);
  QObject::connect(&clicks, &QTimer::timeout, [&] {
    EXPECT_TRUE(hub->rebuilding());
    find<QRadioButton>(u"Option2_0"_s)->click();
    find<QRadioButton>(u"Option1_3"_s)->click();
    combo1->setCurrentIndex(combo1->findText(u"中２"_s));
    emit combo1->activated(combo1->currentIndex());
  });
  QObject::connect(
      list1->model(), &QAbstractItemModel::modelReset, &clicks, [&] { clicks.start(0); },
      Qt::SingleShotConnection);
  find<QRadioButton>(u"Option1_2"_s)->click();  // today's points
  EXPECT_FALSE(hub->rebuilding());
  EXPECT_TRUE(find<QRadioButton>(u"Option2_1"_s)->isChecked());
  EXPECT_TRUE(find<QRadioButton>(u"Option1_2"_s)->isChecked());
  EXPECT_EQ(combo1->currentText(), u"全学年"_s);
  EXPECT_EQ(text(u"Label5"_s), u"獲得ポイント（今日の順位）"_s);
  EXPECT_EQ(list1->count(), 2);
  EXPECT_EQ(find<LinesView>(u"List5_2"_s)->count(), 0);
  EXPECT_TRUE(find<QComboBox>(u"Combo2"_s)->isHidden());
  // Once the rebuild is over, the buttons work again.
  find<QRadioButton>(u"Option2_0"_s)->click();
  EXPECT_EQ(text(u"Label5"_s), u"本日の成績"_s);
}

TEST_F(LevelHub, TheGradeFilterAndTheCurrentStudentsLine) {
  // Student 38 (中２) has the only points on level 1 (5 for 20 s), student 40 none.
  state->studentIndex = 40;
  appendDrills({{0, 38, 1, 20}});
  loadRoster();
  open();
  auto* list1 = find<LinesView>(u"List5_1"_s);
  ASSERT_EQ(list1->count(), 43);
  EXPECT_EQ(list1->line(0), u"1Ⅱ中村　あお  5/    5"_s);
  // The current student's line is scrolled into view and nothing is selected.
  EXPECT_TRUE(list1->line(39).startsWith(u"2●"_s));
  EXPECT_TRUE(list1->viewport()->rect().contains(list1->visualRect(list1->model()->index(39, 0))));
  EXPECT_TRUE(list1->selectedRows().empty());

  auto* combo1 = find<QComboBox>(u"Combo1"_s);
  combo1->setCurrentIndex(combo1->findText(u"中２"_s));
  hub->Combo1_Click();
  // Ranks keep the positions of the students the filter hides.
  EXPECT_EQ(lines(list1).mid(0, 2),
            (QStringList{u"1Ⅱ中村　あお  5/    5"_s, u"2Ⅱ佐野　みお  0/    0"_s}));
  EXPECT_EQ(list1->count(), 5);
  // Only name selection sets the shared filter; the hub keeps its own across activations.
  EXPECT_EQ(state->gradeFilter, u"全学年"_s);
  hub->activate();
  EXPECT_EQ(combo1->currentText(), u"中２"_s);
  EXPECT_EQ(list1->count(), 5);
}

// A name of 20 full-width characters and a long site name: each label shows what fits,
// ending in "…", and carries the whole text as its tooltip.
TEST_F(LevelHub, LongNamesAreCutToTheirLabelsAndShownWholeAsTooltips) {
  const QString name = u"寿限無寿限無五劫の擦り切れ海砂利水魚の水"_s;
  ASSERT_EQ(name.size(), 20);
  state->studentName = name;
  state->siteName = u"とても長い名前の学習教室みどりが丘本校"_s;
  open();
  const std::pair<const char*, QString> labels[] = {{"Label12", u"小１ "_s + name},
                                                    {"Label13", state->siteName + u":1"_s}};
  for (const auto& [objectName, whole] : labels) {
    auto* label = find<QLabel>(QString::fromLatin1(objectName));
    EXPECT_EQ(label->toolTip(), whole) << objectName;
    EXPECT_TRUE(label->text().endsWith(u'…')) << objectName;
    EXPECT_TRUE(whole.startsWith(label->text().chopped(1))) << objectName;
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
              label->contentsRect().width())
        << objectName;
  }
  // A label that grows shows more of the name.
  auto* label12 = find<QLabel>(u"Label12"_s);
  const QString cut = label12->text();
  label12->resize(label12->width() * 2, label12->height());
  EXPECT_GT(label12->text().size(), cut.size());
  // A short name is shown whole.
  state->studentName = u"青木　さくら"_s.leftJustified(20, u' ');
  open();
  EXPECT_EQ(text(u"Label12"_s), u"小１ 青木　さくら"_s);
  EXPECT_EQ(find<QLabel>(u"Label12"_s)->toolTip(), u"小１ 青木　さくら"_s);
}

TEST_F(LevelHub, KeyboardShortcuts) {
  struct Case {
    Qt::Key key;
    int level;  // 0: nothing starts
  };
  const Case cases[] = {{Qt::Key_1, 1}, {Qt::Key_5, 5}, {Qt::Key_6, 0},
                        {Qt::Key_A, 0}, {Qt::Key_9, 0}, {Qt::Key_Space, 0}};
  for (const Case& c : cases) {
    navigator.gameShown = 0;
    state->levelIndex = 0;
    open();
    QTest::keyClick(find<LinesView>(u"List5_1"_s), c.key);
    EXPECT_EQ(navigator.gameShown, c.level != 0 ? 1 : 0) << c.key;
    EXPECT_EQ(state->levelIndex, c.level) << c.key;
    if (c.level != 0) {
      // The waiting cover stays up and the keys are off until the hub is active again.
      EXPECT_EQ(hub->keysEnabled(), 0);
      EXPECT_FALSE(find<QFrame>(u"Picture2"_s)->isHidden());
      QTest::keyClick(hub, Qt::Key_2);
      QTest::mouseClick(start(2), Qt::LeftButton);
      EXPECT_EQ(navigator.gameShown, 1);
    }
  }
  // Upper-case letters are not shortcuts, lower case only for levels that exist.
  state->levelCount = 12;
  for (int i = 6; i <= 12; ++i) state->criteriaClearPoints[i] = 9999;
  for (const auto& [key, level] : std::vector<std::pair<QChar, int>>{
           {u'a', 10}, {u'c', 12}, {u'd', 0}, {u'B', 0}, {u'0', 0}}) {
    navigator.gameShown = 0;
    state->levelIndex = 0;
    open();
    hub->Form_KeyPress(QString(key));
    EXPECT_EQ(state->levelIndex, level) << QString(key).toStdString();
  }
}

TEST_F(LevelHub, KeysAreOffUntilActivationHasFinished) {
  hub = new seisekitime1(*state, fakes.services, navigator);
  hub->show();
  QTest::keyClick(hub, Qt::Key_1);
  EXPECT_EQ(navigator.gameShown, 0);
}

TEST_F(LevelHub, StartButtonAndTitle) {
  open();
  QTest::mouseClick(start(3), Qt::LeftButton);
  EXPECT_EQ(navigator.gameShown, 1);
  EXPECT_EQ(state->levelIndex, 3);
  EXPECT_FALSE(hub->unloaded());

  open();
  QTest::mouseClick(find<QLabel>(u"Label3_4"_s), Qt::LeftButton);
  EXPECT_EQ(navigator.gameShown, 2);
  EXPECT_EQ(state->levelIndex, 4);
  EXPECT_TRUE(hub->unloaded());  // a title click unloads the hub
  EXPECT_TRUE(hub->isHidden());
}

TEST_F(LevelHub, NothingElseStartsWhileALevelIsStarting) {
  // A "0" and another start that arrive while the hub lets events run under its cover.
  const auto typeMeanwhile = [this] {
    QCoreApplication::postEvent(hub, new QKeyEvent(QEvent::KeyPress, Qt::Key_0, {}, u"0"_s));
    QCoreApplication::postEvent(start(2), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, {}));
    QCoreApplication::postEvent(start(2), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, {}));
  };
  open();
  typeMeanwhile();
  QTest::mouseClick(start(3), Qt::LeftButton);
  EXPECT_EQ(navigator.gameShown, 1);
  EXPECT_EQ(state->levelIndex, 3);
  EXPECT_EQ(navigator.nameSelectionShown, 0);

  navigator = {};
  open();
  typeMeanwhile();
  QTest::mouseClick(find<QLabel>(u"Label3_4"_s), Qt::LeftButton);
  EXPECT_EQ(navigator.gameShown, 1);
  EXPECT_EQ(state->levelIndex, 4);
  EXPECT_EQ(navigator.nameSelectionShown, 0);

  // Leaving: a second "0" does not show name selection twice.
  navigator = {};
  open();
  QCoreApplication::postEvent(hub, new QKeyEvent(QEvent::KeyPress, Qt::Key_0, {}, u"0"_s));
  QTest::keyClick(hub, Qt::Key_0);
  EXPECT_EQ(navigator.nameSelectionShown, 1);
}

TEST_F(LevelHub, OnlyALeftClickOnTheTitleStartsTheLevel) {
  open();
  auto* title = find<QLabel>(u"Label3_2"_s);
  QTest::mouseClick(title, Qt::RightButton);
  // Pressed on the title but let go outside it: no click.
  QTest::mousePress(title, Qt::LeftButton);
  QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(navigator.gameShown, 0);
  QTest::mouseClick(title, Qt::LeftButton);
  EXPECT_EQ(navigator.gameShown, 1);
  EXPECT_EQ(state->levelIndex, 2);
}

TEST_F(LevelHub, NumberPadDigitsAreShortcutsToo) {
  open();
  QTest::keyClick(find<LinesView>(u"List5_1"_s), Qt::Key_2, Qt::KeypadModifier);
  EXPECT_EQ(navigator.gameShown, 1);
  EXPECT_EQ(state->levelIndex, 2);
}

TEST_F(LevelHub, BackToNameSelectionByButtonOrKey) {
  open();
  QTest::mouseClick(find<QPushButton>(u"Command1"_s), Qt::LeftButton);
  EXPECT_EQ(navigator.nameSelectionShown, 1);
  open();
  QTest::keyClick(hub, Qt::Key_0);
  EXPECT_EQ(navigator.nameSelectionShown, 2);
  EXPECT_EQ(navigator.gameShown, 0);
}

TEST_F(LevelHub, TeachersAndTheOpeningPrivilege) {
  state->hubLevelSwitch = 0;
  struct Case {
    const char* name;
    bool teacher;
    std::vector<int> open;
  };
  const Case cases[] = {{"青木　さくら", false, {1}},
                        {"★山田", true, {1}},
                        {"田中先生", true, {1}},
                        {"先生", true, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    state->studentName = QString::fromUtf8(c.name).leftJustified(20, u' ');
    open();
    EXPECT_EQ(!find<QPushButton>(u"Command8"_s)->isHidden(), c.teacher) << c.name;
    EXPECT_EQ(!find<QPushButton>(u"Command24_1"_s)->isHidden(), c.teacher) << c.name;
    EXPECT_TRUE(find<QPushButton>(u"Command27"_s)->isHidden()) << c.name;
    EXPECT_EQ(openLevels(), c.open) << c.name;
  }
}

// A teacher's hub counts the drills this computer still holds for the results file; they
// are delivered at the activation once the file can be locked.
TEST_F(LevelHub, ATeacherSeesTheDrillsWaitingOnThisComputer) {
  QTemporaryDir local;
  state->outboxFolder = local.path() + u"/outbox/"_s;
  state->levelIndex = 2;
  state->drillTime = 44;
  const QString results = storage::resultsFilePath(*state);
  ASSERT_FALSE(storage::keepInOutbox(
      state->outboxFolder, results,
      storage::encodeRecord(storage::drillRecord(*state, fakes.clock.now())), fakes.services));
  fakes.locker.busyAnswers = 1'000'000;  // another computer keeps the file locked
  for (const char* name : {"先生", "青木　さくら"}) {
    state->studentName = QString::fromUtf8(name).leftJustified(20, u' ');
    open();
    EXPECT_EQ(find<QLabel>(u"LabelWaiting"_s)->isVisible(), name == std::string("先生")) << name;
    EXPECT_EQ(text(u"LabelWaiting"_s), u"この コンピュータに送り待ちの成績 1 件"_s);
    EXPECT_EQ(state->todayCount(1, 2), 1) << "the waiting drill counts";
  }
  fakes.locker.busyAnswers = 0;
  state->studentName = u"先生"_s.leftJustified(20, u' ');
  open();
  EXPECT_FALSE(find<QLabel>(u"LabelWaiting"_s)->isVisible());
  EXPECT_TRUE(storage::waitingRecords(state->outboxFolder, results).empty());
  EXPECT_EQ(storage::readAllRecords(*state, fakes.services)->size(), 1U);
}

TEST_F(LevelHub, OverdoingClosesTheNextLevel) {
  // The demo criteria allow 15 drills a day on level 2.
  for (int i = 0; i < 15; ++i) appendDrills({{0, 1, 2, 30}});
  open();
  EXPECT_EQ(openLevels(), (std::vector<int>{1, 2, 4, 5}));
  auto* cover = find<QLineEdit>(u"Text1_3"_s);
  EXPECT_FALSE(cover->isHidden());
  EXPECT_EQ(cover->text(), u"やりすぎ禁止"_s);
  EXPECT_TRUE(find<QLineEdit>(u"Text1_4"_s)->isHidden());
  QTest::keyClick(hub, Qt::Key_3);
  hub->Command4_Click(3);
  EXPECT_EQ(navigator.gameShown, 0);
  EXPECT_EQ(state->goalPassed, 0);

  // Once the goal level is cleared the limit no longer applies.
  for (int i = 0; i < 5; ++i) appendDrills({{0, 1, 5, 5}});
  hub->activate();
  EXPECT_EQ(state->goalPassed, 1);
  EXPECT_EQ(openLevels(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(cover->isHidden());
}

TEST_F(LevelHub, TheDataPanelBlocksStarting) {
  state->studentName = u"★山田"_s;
  open();
  QTest::mouseClick(find<QPushButton>(u"Command8"_s), Qt::LeftButton);
  auto* panel = find<QFrame>(u"Picture7"_s);
  EXPECT_FALSE(panel->isHidden());
  QTest::keyClick(hub, Qt::Key_1);
  hub->Label3_Click(1);
  hub->Command4_Click(1);
  EXPECT_EQ(navigator.gameShown, 0);
  QTest::mouseClick(find<QPushButton>(u"Command12"_s), Qt::LeftButton);
  EXPECT_TRUE(panel->isHidden());
  QTest::keyClick(hub, Qt::Key_1);
  EXPECT_EQ(navigator.gameShown, 1);
}

TEST_F(LevelHub, APracticeLevelShowsOnlyItsTitleAndButton) {
  state->levelNames[3] = u"レベル３練習"_s;
  state->hubLevelSwitch = 0;
  open();
  for (const char* name :
       {"List5_3", "Label7_3", "Label8_3", "Label14_3", "Label15_3", "Label9_3", "Label10_3"}) {
    EXPECT_TRUE(hub->findChild<QWidget*>(QString::fromLatin1(name))->isHidden()) << name;
  }
  EXPECT_FALSE(find<QWidget>(u"Label3_3"_s)->isHidden());
  EXPECT_FALSE(find<QWidget>(u"List5_2"_s)->isHidden());
  EXPECT_EQ(state->criteriaTargetTime[3], 600);
  EXPECT_EQ(state->criteriaMinimumTime[3], 600);
  EXPECT_EQ(openLevels(), (std::vector<int>{1, 3}));
}

TEST_F(LevelHub, AnUnreadableResultsFileEndsTheProgram) {
  breakResultsFile();
  open();
  EXPECT_EQ(navigator.endStatus, 1);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"critical"_s);
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(storage::resultsFileName()));
  EXPECT_EQ(hub->keysEnabled(), 0);
  hub->activate();  // nothing more happens once the program is ending
  EXPECT_EQ(fakes.dialogs.messages.size(), 1U);
}

TEST_F(LevelHub, ARecordOutOfRangeIsReportedOncePerStart) {
  appendDrills({{0, 1, 36, 10}});
  open();
  hub->activate();
  open();
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"warning"_s);
  EXPECT_EQ(hub->keysEnabled(), 1);
}

}  // namespace
}  // namespace tavelo
