// The screen "名簿と設定" on the demo installation, clicked as a teacher would.
#include "maintenance/frm_roster.h"
#include "../hub/demo_fixture.h"
#include "storage/file_names.h"
#include "storage/roster.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace tavelo {
namespace {

using namespace Qt::StringLiterals;

class RosterScreen : public testing::DemoFixture {
 protected:
  // The base fixture's setup must run first, because the screen is built from its state, services
  // and navigator; the screen is shown and activated before any test touches its widgets.
  void SetUp() override {
    DemoFixture::SetUp();
    screen = new FrmRoster(*state, fakes.services, navigator);
    screen->show();
    screen->activate();
  }
  // screen is a QPointer, so once the screen has destroyed itself, for instance on leaving for the
  // hub, it reads null and this delete does nothing.
  void TearDown() override { delete screen; }

  template <typename T>
  T* find(const QString& name) const {
    // Looks up a child widget by object name; a missing one records a non-fatal failure naming it
    // and still comes back as null.
    auto* child = screen->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  QTableView* grid() const { return find<QTableView>(u"Grid1"_s); }
  QString cell(int row, int column) const {
    // Display text of the grid cell at this model row and column, so it follows whatever sort
    // order the header has set.
    return grid()->model()->index(row, column).data().toString();
  }
  void click(const char* button) const {
    QTest::mouseClick(find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
  }
  void clickRow(int row) const {
    // Clicks the centre of the row's column 1 cell on the viewport, so the screen reacts as it
    // would to a real click.
    QTableView* g = grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(row, 1)).center());
  }
  RosterEntry rosterLine(int number) const {
    // Reads the roster file from disk on every call, so it sees what the screen wrote rather than
    // what its grid shows; a number not in the file gives a default entry.
    auto roster = storage::readRosterFile(layout.dataRoot + storage::rosterFileName());
    for (const RosterEntry& e : roster->entries) {
      if (e.number == number) return e;
    }
    return {};
  }
  QStringList messages() const {
    // Each recorded dialog message as its kind, a colon and its text, so a failure shows exactly
    // what the screen said.
    QStringList texts;
    for (const auto& m : fakes.dialogs.messages) texts.append(m.kind + u':' + m.text);
    return texts;
  }

  QPointer<FrmRoster> screen;
};

TEST_F(RosterScreen, TheTableSortsAndTheFieldsAddCorrectAndMarkPupilsAsLeft) {
  // The demo roster has 44 pupils; row 0 is pupil 1, with the name and grade label in the next two
  // columns.
  ASSERT_EQ(grid()->model()->rowCount(), 44);
  EXPECT_EQ(cell(0, 0), u"1"_s);
  EXPECT_EQ(cell(0, 1), u"青木　さくら"_s);
  EXPECT_EQ(cell(0, 2), u"小1"_s);
  EXPECT_EQ(cell(43, 0), u"100"_s);  // numbers sort as numbers
  // A click on a header sorts by that column.
  QHeaderView* header = grid()->horizontalHeader();
  // The click lands 5 pixels inside section 0, at half the header's height; the list starts
  // ascending by number, so the first click reverses it and puts 100 on top, and a second click
  // restores it.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
  EXPECT_EQ(cell(0, 0), u"100"_s);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
  EXPECT_EQ(cell(0, 0), u"1"_s);

  // Correct a name and a grade.
  clickRow(1);
  // Row 1 of the ascending list is pupil 2, and a click on it fills the number field.
  EXPECT_EQ(find<QLineEdit>(u"Text1"_s)->text(), u"2"_s);
  find<QLineEdit>(u"Text2"_s)->setText(u"石田　れんや"_s);
  find<QComboBox>(u"Combo1"_s)->setCurrentText(u"小２"_s);
  click("Command1");
  EXPECT_EQ(storage::trimBlanks(rosterLine(2).name), u"石田　れんや"_s);
  // The grade is stored as a base year: the year minus the grade minus six, so 小２ gives the year
  // minus 8, and 中1 below, counted as grade 7, gives the year minus 13.
  EXPECT_EQ(rosterLine(2).baseYear, 2026 - 2 - 6);
  // A plain correction asks nothing and reports nothing.
  EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();

  // Add a pupil.
  find<QLineEdit>(u"Text1"_s)->setText(u"77"_s);
  find<QLineEdit>(u"Text2"_s)->setText(u"新井　ゆう"_s);
  find<QComboBox>(u"Combo1"_s)->setCurrentText(u"中1"_s);
  find<QComboBox>(u"Combo2"_s)->setCurrentIndex(0);
  // Number 77 is not yet in the roster, so the same button adds a line instead of changing one.
  click("Command1");
  EXPECT_EQ(rosterLine(77).baseYear, 2026 - 7 - 6);
  EXPECT_EQ(grid()->model()->rowCount(), 45);
  // The program's tables follow, so the hub shows the pupil at once.
  EXPECT_EQ(storage::trimBlanks(state->rosterNames[77]), u"新井　ゆう"_s);
  // The shared grade labels use a full-width digit, whatever width was picked in the combo.
  EXPECT_EQ(state->rosterGradeLabels[77], u"中１"_s);

  // Mark a pupil as left: kept, not listed.
  clickRow(2);
  // Row 2 of the ascending list is pupil 3; marking writes status 1 and leaves the name in place.
  click("Command2");
  EXPECT_EQ(rosterLine(3).status, 1);
  EXPECT_EQ(storage::trimBlanks(rosterLine(3).name), u"上野　ひなた"_s);

  // A name the file cannot hold is refused with a message, and nothing changes.
  const QByteArray before = [&] {
    QFile f(layout.dataRoot + storage::rosterFileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  find<QLineEdit>(u"Text1"_s)->setText(u"78"_s);
  // An emoji has no Shift_JIS form.
  find<QLineEdit>(u"Text2"_s)->setText(u"😀"_s);
  click("Command1");
  EXPECT_EQ(fakes.dialogs.messages.size(), 2u);  // the question above, then the refusal
  QFile after(layout.dataRoot + storage::rosterFileName());
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
}

TEST_F(RosterScreen, ImportShowsThePreviewBeforeWriting) {
  const QString csv = dir.filePath(u"class.csv"_s);
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      storage::encodeSjis(u"番号,名前,学年\r\n1,青木　さくら,小1\r\n60,新井　ゆう,小3\r\n"_s));
  file.close();
  // The open-file dialog answers with the CSV just written.
  fakes.dialogs.opened = csv;
  fakes.dialogs.answerYes = false;  // the teacher cancels after the preview
  click("Command3");
  // The second message is the preview, which lists the new pupil by number, name and grade.
  ASSERT_EQ(fakes.dialogs.messages.size(), 2u);
  EXPECT_TRUE(fakes.dialogs.messages[1].text.contains(u"60 新井　ゆう（小3）"_s));
  // Cancelling after the preview leaves pupil 60 out of the file, so the lookup's default entry
  // reads number 0.
  EXPECT_EQ(rosterLine(60).number, 0);
  fakes.dialogs.answerYes = true;
  click("Command3");
  EXPECT_EQ(rosterLine(60).number, 60);
  // Pupil 2 is not in the CSV, so the import keeps that pupil but marks them as left.
  EXPECT_EQ(rosterLine(2).status, 1);
  EXPECT_EQ(grid()->model()->rowCount(), 45);

  // Export: the file the teacher chose, in the encoding chosen.
  const QString out = dir.filePath(u"out.csv"_s);
  // Encoding choice 1 of the save dialog; the decode below shows it writes Shift_JIS, with a
  // status column after the three import columns.
  fakes.dialogs.chosen = platform::Dialogs::SaveChoice{out, 1};
  click("Command5");
  QFile exported(out);
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  EXPECT_TRUE(storage::decodeSjis(exported.readAll()).startsWith(u"番号,名前,学年,状態\r\n"_s));
}

TEST_F(RosterScreen, SettingsAreWrittenAndTheHubComesBack) {
  // Text3 holds the data password and Text5 the classroom name, as the demo installation has them.
  EXPECT_EQ(find<QLineEdit>(u"Text3"_s)->text(), u"1234"_s);
  EXPECT_EQ(find<QLineEdit>(u"Text5"_s)->text(), u"みどり教室"_s);
  EXPECT_FALSE(find<QCheckBox>(u"Check2"_s)->isChecked());
  find<QCheckBox>(u"Check2"_s)->setChecked(true);
  find<QLineEdit>(u"Text3"_s)->setText(u"9876"_s);
  click("Command6");
  EXPECT_TRUE(state->hideOtherNames);
  EXPECT_EQ(state->dataPassword.text(), u"9876"_s);
  // A fresh state loaded from the program folder shows that the settings reached the files, not
  // only the shared state; loadInstallation gives back nothing on success.
  auto reloaded = std::make_unique<SharedState>();
  ASSERT_FALSE(storage::loadInstallation(*reloaded, layout.programFolder));
  EXPECT_TRUE(reloaded->hideOtherNames);
  EXPECT_EQ(reloaded->dataPassword.text(), u"9876"_s);

  // A month that cannot be is refused before anything is written.
  find<QComboBox>(u"Combo3"_s)->setEditable(true);
  find<QComboBox>(u"Combo3"_s)->setCurrentText(u"13"_s);
  find<QLineEdit>(u"Text3"_s)->setText(u"1111"_s);
  click("Command6");
  // The password typed together with the bad month was not taken, which shows the refusal came
  // before any write.
  EXPECT_EQ(state->dataPassword.text(), u"9876"_s);

  click("Command4");
  // Leaving shows the hub once; the screen may destroy itself, which the QPointer turns into null.
  EXPECT_EQ(navigator.hubShown, 1);
  EXPECT_TRUE(screen.isNull() || screen->unloaded());
}

TEST_F(RosterScreen, Screenshot) {
  const QString folder = qEnvironmentVariable("TAVELO_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR is not set";
  }
  // A selected row fills the fields, so the picture shows the screen in use.
  clickRow(6);
  QApplication::processEvents();
  ASSERT_TRUE(screen->grab().save(QDir(folder).filePath(u"screenshot-roster.png"_s)));
}

}  // namespace
}  // namespace tavelo
