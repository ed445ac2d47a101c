/*
 * Tests the name selection screen on DemoFixture's demo roster and results, driving it with real
 * mouse and key events. The outcome is read from the fixture's state, navigator and fake dialogs,
 * sound, launcher and random. load() builds the screen, wires unloadLevelHub to a counter and
 * calls Form_Load, and TearDown deletes whatever screen is left. Helpers find the named children,
 * such as List1 and the hidden models List2 and List3 that hold a key and an entry for each listed
 * student. The tests cover confirming a name, the grade filter and display modes, the program
 * menu, the version screen, and how bad or missing data is reported and whether the program ends.
 */
#include "roster_menu/namesel.h"
#include "../hub/demo_fixture.h"
#include "core/widgets/lines_view.h"
#include "roster_menu/roster_list.h"
#include "storage/file_names.h"
#include "storage/sjis.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;

class NameSelection : public testing::DemoFixture {
 protected:
  // Deleting nullptr does nothing, so a test that never loads still tears down; tests that reload
  // delete the old screen themselves first.
  void TearDown() override { delete screen; }

 public:
  void load() {
    // The counter is wired before Form_Load because loading already calls unloadLevelHub once.
    screen = new namesel(*state, fakes.services, navigator);
    screen->unloadLevelHub = [this] { ++hubUnloads; };
    screen->Form_Load();
  }
  template <typename T>
  T* find(const QString& name) const {
    // A missing child records a failure and yields nullptr. ASSERT cannot be used here because
    // gtest allows it only in functions returning void.
    auto* child = screen->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  LinesView* list1() const { return find<LinesView>(u"List1"_s); }
  QString label1() const { return find<QLabel>(u"Label1"_s)->text(); }
  // The line of List1 that belongs to a student (through the hidden List3).
  int rowOf(int student) const {
    // The returned row is the entry's index + 1 because List1's row 0 is the separator. A student
    // who is not listed gives -1.
    const QStringList entries = find<QStringListModel>(u"List3"_s)->stringList();
    for (int i = 0; i < entries.size(); ++i) {
      if (roster_menu::studentOfEntry(entries.at(i)) == student) return i + 1;
    }
    return -1;
  }
  void clickRow(int row, bool twice = false) const {
    LinesView* list = list1();
    // The row is scrolled into view first so its rectangle lies inside the viewport where the
    // click lands.
    list->scrollToRow(row);
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) {
      // The second press of a double click arrives as the double-click event.
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      // The release ends the press that the double-click event began.
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
  }
  void chooseFilter(const QString& filter) const {
    auto* combo = find<QComboBox>(u"Combo1"_s);
    const int index = combo->findText(filter);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    emit combo->activated(index);
  }

  namesel* screen = nullptr;
  int hubUnloads = 0;
};

TEST_F(NameSelection, LoadsInModeOneWithTheSeparatorChosen) {
  load();
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->displayMode(), 1);
  EXPECT_TRUE(find<QRadioButton>(u"Option1_1"_s)->isChecked());
  LinesView* list = list1();
  // 40 pupils, two kindergarten children and the teacher; the pupil who left is not listed.
  ASSERT_EQ(list->count(), 44);
  EXPECT_EQ(list->line(0), roster_menu::separatorLine());
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(label1(), u"名前を選びなさい"_s);
  EXPECT_EQ(rowOf(43), -1);
  // Youngest first: the kindergarten children, then the first grade.
  EXPECT_TRUE(list->line(1).startsWith(u"幼2 原田　そら"_s));
  EXPECT_TRUE(list->line(2).startsWith(u"幼3 野口　ひかり"_s));
  EXPECT_TRUE(list->line(3).startsWith(u"小1 "_s));
  EXPECT_TRUE(list->line(43).startsWith(u"大+ 先生"_s));

  auto* combo = find<QComboBox>(u"Combo1"_s);
  ASSERT_EQ(combo->count(), 12);
  EXPECT_EQ(combo->itemText(0), u"全学年"_s);
  EXPECT_EQ(combo->itemText(11), u"小１"_s);
  EXPECT_EQ(state->gradeFilter, u"全学年"_s);
  EXPECT_EQ(find<QLabel>(u"Label4"_s)->text(), u"Tavelo"_s);
  EXPECT_TRUE(find<QLabel>(u"Picture5"_s)->isHidden());
  EXPECT_EQ(find<QPushButton>(u"Command7"_s)->text(), u"ﾌﾟﾟﾛｸﾞﾗﾑメニューへ(0)"_s);
  EXPECT_EQ(fakes.random.seeds, std::vector<std::uint32_t>{10 * 3600});
  EXPECT_EQ(hubUnloads, 1);
  EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(NameSelection, ClickingANameAndConfirmingOpensTheHub) {
  // The clock stands at 9:15:30.600, and the start time expected below is 33331 s (9 × 3600 + 15 ×
  // 60 + 31), so the 600 ms are rounded up to the next second.
  fakes.clock.set(QDateTime(QDate(2026, 12, 10), QTime(9, 15, 30, 600)));
  load();
  clickRow(rowOf(1));
  EXPECT_EQ(label1(), u"小1 青木　さくら"_s);
  EXPECT_EQ(find<QLabel>(u"Label2"_s)->text(), u"1"_s);
  EXPECT_EQ(navigator.hubShown, 0);

  QTest::mouseClick(find<QPushButton>(u"Command14"_s), Qt::LeftButton);
  EXPECT_EQ(navigator.hubShown, 1);
  EXPECT_EQ(state->studentIndex, 1);
  // The stored name is padded with spaces to 20 characters.
  EXPECT_EQ(state->studentName, u"青木　さくら"_s.leftJustified(20, u' '));
  EXPECT_EQ(state->studentGrade, u"小１"_s);
  EXPECT_EQ(state->studentStartSeconds, 9 * 3600 + 15 * 60 + 31);
  EXPECT_EQ(state->levelCount, 5);  // the catalogue was built
  EXPECT_TRUE(find<QPushButton>(u"Command14"_s)->isHidden());
  EXPECT_TRUE(fakes.sound.played.isEmpty());
}

TEST_F(NameSelection, EveryWayToConfirm) {
  const std::vector<std::pair<const char*, std::function<void(NameSelection&, int)>>> ways{
      {"double click", [](NameSelection& t, int row) { t.clickRow(row, true); }},
      {"Enter in the list",
       [](NameSelection& t, int row) {
         t.clickRow(row);
         QTest::keyClick(t.list1(), Qt::Key_Return);
       }},
      {"a blank in the list",
       [](NameSelection& t, int row) {
         t.clickRow(row);
         QTest::keyClick(t.list1(), Qt::Key_Space);
       }},
      {"the key 1 on the form",
       [](NameSelection& t, int row) {
         t.clickRow(row);
         QTest::keyClick(t.find<QComboBox>(u"Combo1"_s), Qt::Key_1);
       }},
  };
  // Each way rebuilds the screen and resets hubShown and studentIndex, so one way's result cannot
  // carry over and make the next way pass.
  for (const auto& [name, confirm] : ways) {
    navigator.hubShown = 0;
    state->studentIndex = 0;
    delete screen;
    load();
    confirm(*this, rowOf(6));
    EXPECT_EQ(navigator.hubShown, 1) << name;
    EXPECT_EQ(state->studentIndex, 6) << name;
    EXPECT_EQ(state->studentGrade, u"小２"_s) << name;
  }
}

TEST_F(NameSelection, KeysTypedWhileTheHubOpensAreIgnored) {
  load();
  clickRow(rowOf(1));
  // A second Enter and a "0" reach the screen while it lets events run under its cover.
  QCoreApplication::postEvent(list1(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}, u"\r"_s));
  QCoreApplication::postEvent(list1(), new QKeyEvent(QEvent::KeyPress, Qt::Key_0, {}, u"0"_s));
  QTest::keyClick(list1(), Qt::Key_Return);
  EXPECT_EQ(navigator.hubShown, 1);
  EXPECT_EQ(state->studentIndex, 1);
  EXPECT_TRUE(fakes.launcher.program.isEmpty());
  EXPECT_EQ(navigator.endStatus, -1);
}

TEST_F(NameSelection, ConstructingReadsNothingAndLoadingReadsOnce) {
  // The results file is broken before construction, so any read at construction would show a
  // message here. The single message must come from Form_Load.
  breakResultsFile();
  screen = new namesel(*state, fakes.services, navigator);
  EXPECT_TRUE(fakes.dialogs.messages.empty());
  EXPECT_EQ(find<LinesView>(u"List1"_s)->count(), 0);
  screen->Form_Load();
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(navigator.endStatus, 1);
}

TEST_F(NameSelection, ConfirmingWithoutANamePlaysTheWrongSound) {
  load();
  // This click, made before any name is chosen, gives the first wrong sound; the key 1 below gives
  // the second.
  QTest::mouseClick(find<QPushButton>(u"Command14"_s), Qt::LeftButton);
  clickRow(rowOf(1));
  clickRow(0);  // the separator forgets the name
  EXPECT_EQ(label1(), u"名前を選びなさい"_s);
  QTest::keyClick(screen, Qt::Key_1);
  EXPECT_EQ(navigator.hubShown, 0);
  ASSERT_EQ(fakes.sound.played.size(), 2);
  EXPECT_TRUE(fakes.sound.played[0].endsWith(u"ブブー.wav"_s));
  EXPECT_FALSE(find<QPushButton>(u"Command14"_s)->isHidden());
}

TEST_F(NameSelection, GradeFilterAndDisplayModes) {
  // The third number of each record is the level and the fourth the seconds. Two level-1 drills
  // and one level-2 drill belong to the student shown in rowOf(1).
  appendDrills({{0, 1, 1, 10}, {0, 1, 1, 12}, {2, 1, 2, 20}});
  load();
  chooseFilter(u"小１"_s);
  EXPECT_EQ(state->gradeFilter, u"小１"_s);
  LinesView* list = list1();
  // Six lines are the separator plus the five first-grade pupils.
  ASSERT_EQ(list->count(), 6);
  for (int i = 1; i < list->count(); ++i) {
    EXPECT_TRUE(list->line(i).startsWith(u"小1 "_s)) << i;
  }
  EXPECT_EQ(list->currentRow(), 0);
  // Level 1 has target 25 s: 10 s earns 15 points and 12 s earns 12; level 2's 20 s, 5.
  EXPECT_EQ(list->line(rowOf(1)), u"小1 青木　さくら  27/     32"_s);

  QTest::mouseClick(find<QRadioButton>(u"Option1_0"_s), Qt::LeftButton);
  EXPECT_EQ(screen->displayMode(), 0);
  EXPECT_EQ(list->line(rowOf(1)), u"小1 青木　さくら  2回/    3回"_s);
  EXPECT_EQ(list->count(), 6);  // the filter stays
  QTest::mouseClick(find<QRadioButton>(u"Option1_2"_s), Qt::LeftButton);
  EXPECT_EQ(list->line(rowOf(1)), u"小1 青木　さくら  27/  2回"_s);
  QTest::mouseClick(find<QRadioButton>(u"Option1_3"_s), Qt::LeftButton);
  EXPECT_EQ(list->line(rowOf(1)), u"小1 青木　さくら     32/    3回"_s);

  chooseFilter(u"小学生全体"_s);
  // Together with the next filter's ten, the separator and 30 pupils here account for all 40
  // pupils.
  EXPECT_EQ(list->count(), 31);
  chooseFilter(u"中学生全体"_s);
  EXPECT_EQ(list->count(), 11);
}

TEST_F(NameSelection, ProgramMenuStartsWithTheArgument001AndEnds) {
  load();
  QTest::mouseClick(find<QPushButton>(u"Command7"_s), Qt::LeftButton);
  EXPECT_EQ(fakes.launcher.program, layout.root + u"/起動/プログラムメニューc.exe"_s);
  EXPECT_EQ(fakes.launcher.arguments, QStringList{u"001"_s});
  EXPECT_EQ(navigator.endStatus, 0);
}

TEST_F(NameSelection, AProgramMenuThatCannotStartIsReportedAndTheProgramEnds) {
  fakes.launcher.fail = true;
  load();
  // The key 0 starts the program menu, and the failing launcher turns that into a warning and an
  // end with status 1.
  QTest::keyClick(list1(), Qt::Key_0);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"warning"_s);
  EXPECT_TRUE(
      fakes.dialogs.messages[0].text.contains(layout.root + u"/起動/プログラムメニューc.exe"_s));
  EXPECT_EQ(navigator.endStatus, 1);
  // A second "0" while the program ends starts nothing more.
  QTest::keyClick(list1(), Qt::Key_0);
  EXPECT_EQ(fakes.dialogs.messages.size(), 1U);
}

TEST_F(NameSelection, TheVersionScreenOpensAndActivationStartsAfresh) {
  load();
  chooseFilter(u"小３"_s);
  QTest::mouseClick(find<QRadioButton>(u"Option1_0"_s), Qt::LeftButton);
  QString versionTitle;
  // The version screen is modal, so the click does not return until it closes. The zero-delay
  // timer runs inside the modal's event loop, records its title and closes it.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    versionTitle = modal->windowTitle();
    modal->close();
  });
  QTest::mouseClick(find<QLabel>(u"Label4"_s), Qt::LeftButton);
  EXPECT_EQ(versionTitle, u"ﾊﾞｰｼﾞｮﾝ情報"_s);
  // After the version screen closes, the mode, filter and label are back at their loaded values,
  // and the level hub has been unloaded a second time.
  EXPECT_EQ(screen->displayMode(), 1);
  EXPECT_TRUE(find<QRadioButton>(u"Option1_1"_s)->isChecked());
  EXPECT_EQ(state->gradeFilter, u"全学年"_s);
  EXPECT_EQ(find<QComboBox>(u"Combo1"_s)->count(), 12);
  EXPECT_EQ(label1(), u"名前を選びなさい"_s);
  EXPECT_EQ(hubUnloads, 2);
}

TEST_F(NameSelection, AMissingRosterIsShownAndEndsTheProgram) {
  // Without the roster, loading ends the program with a critical message naming the file.
  ASSERT_TRUE(QFile::remove(state->dataRoot + storage::rosterFileName()));
  load();
  EXPECT_EQ(navigator.endStatus, 1);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"critical"_s);
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(storage::rosterFileName()));
}

TEST_F(NameSelection, AnUnreadableResultsFileEndsTheProgram) {
  breakResultsFile();
  load();
  EXPECT_EQ(navigator.endStatus, 1);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"critical"_s);
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(storage::resultsFileName()));
}

TEST_F(NameSelection, ARosterLineThatCannotBeUsedIsReportedOnceAndTheClassWorks) {
  // The demo roster and one more line, whose number the tables cannot hold.
  const QString path = layout.dataRoot + storage::rosterFileName();
  QFile roster(path);
  ASSERT_TRUE(roster.open(QIODevice::ReadWrite));
  const QByteArray bytes = roster.readAll();
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  // The file ends with CRLF, so the appended line's number is the count of existing line ends plus
  // one.
  const auto badLine = bytes.count('\n') + 1;
  roster.write(storage::encodeSjis(u"6001,2018,0,0,範囲　外,0,,\r\n"_s));
  roster.close();

  load();
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"warning"_s);
  const QString& text = fakes.dialogs.messages[0].text;
  EXPECT_TRUE(text.contains(path)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"%1 行目: 番号「6001」"_s.arg(badLine))) << text.toStdString();
  // The bad line is only warned about: the program does not end, and the list still holds the 44
  // demo lines.
  EXPECT_EQ(navigator.endStatus, -1);
  EXPECT_EQ(list1()->count(), 44);

  // Other modes and a new name selection rebuild the list without repeating the warning.
  QTest::mouseClick(find<QRadioButton>(u"Option1_0"_s), Qt::LeftButton);
  // The new screen shares the fixture's state, and the warning is not shown again.
  delete screen;
  load();
  EXPECT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(list1()->count(), 44);
}

// The helper lists behind List1 hold data that nobody sees: screen readers announce none of
// their lines (a hidden list widget still offers its lines as showing), and every control
// that is announced is really on screen.
TEST_F(NameSelection, TheHiddenHelperListsAreNotAnnounced) {
  load();
  QAccessibleInterface* form = QAccessible::queryAccessibleInterface(screen);
  ASSERT_NE(form, nullptr);
  std::vector<QObject*> announced;
  QStringList announcedTexts;
  // Walks the whole tree, hidden branches too, collecting what is reported as showing.
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      if (child == nullptr) continue;
      if (!child->state().invisible) {
        if (auto* widget = qobject_cast<QWidget*>(child->object())) {
          EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        }
        announced.push_back(child->object());
        announcedTexts.append(child->text(QAccessible::Name));
      }
      walk(child);
    }
  };
  walk(form);
  const QStringList keys = find<QStringListModel>(u"List2"_s)->stringList();
  const QStringList entries = find<QStringListModel>(u"List3"_s)->stringList();
  // Each hidden list holds one line per listed student, 43 in all, and List4 stays empty here.
  EXPECT_EQ(keys.size(), 43);
  EXPECT_EQ(entries.size(), 43);
  EXPECT_EQ(find<QStringListModel>(u"List4"_s)->rowCount(), 0);
  // List1 is announced exactly once, so its lines reach a screen reader only through it.
  EXPECT_EQ(std::count(announced.begin(), announced.end(), list1()), 1);
  EXPECT_FALSE(find<QLabel>(u"Label2"_s)->isVisible());
  // No line of the hidden lists reaches a screen reader.
  for (const QString& text : announcedTexts) {
    EXPECT_FALSE(keys.contains(text) || entries.contains(text)) << text.toStdString();
  }
}

TEST_F(NameSelection, ARecordOutOfRangeIsReportedOnce) {
  appendDrills({{0, 1, 40, 10}});  // level 40 does not exist
  load();
  chooseFilter(u"小１"_s);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"warning"_s);
  EXPECT_EQ(navigator.endStatus, -1);
  // The record is warned about once, and the filtered list still shows the separator and the five
  // first-grade pupils.
  EXPECT_EQ(list1()->count(), 6);
}

}  // namespace
}  // namespace tavelo
