/*
 * Drives the criteria editor on the demo installation as a teacher would, through clicks on its
 * grid, a line edit laid over the current cell, and its buttons. The fixture's open() builds a
 * fresh editor that reads the criteria file, so a test can change or damage files first and then
 * open. Rows in the editor's own calls count levels from 1, while the table model's rows start at
 * 0. Column 0 holds the level number, so grid column c edits item c - 1 of that level's line. The
 * heading's drill count comes from the results file, which appendDrills extends, and saves are
 * checked byte for byte together with their backup and audit log.
 */
#include "maintenance/frm_time_data.h"
#include "../hub/demo_fixture.h"
#include "storage/backup.h"
#include "storage/file_names.h"
#include "storage/sjis.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Header line of the criteria file: twelve items, the last three empty, in the same order as the
// grid's column headings from column 1, so grid column 3 shows item 2, ｸﾘｱﾎﾟｲﾝﾄ.
const QString kHeader =
    u"目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"_s;

// The criteria editor on the demo installation (five levels; level 1: 25,60,40,5,1,15,...).
class CriteriaEditor : public testing::DemoFixture {
 protected:
  // editor is a QPointer, so once the editor has destroyed itself on leaving it reads null and
  // this delete does nothing.
  void TearDown() override { delete editor; }

  QString criteriaPath() const { return state->programDataFolder + storage::criteriaFileName(); }
  // Deletes any editor left from an earlier call, so each open reads the files as they are now;
  // tests that loop over cases call it once per case.
  void open() {
    delete editor;
    editor = new FrmTimeData(*state, fakes.services, navigator);
    editor->show();
    editor->activate();
  }
  template <typename T>
  T* find(const QString& name) const {
    auto* child = editor->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  // The line edit the editor lays over its current cell; every typed key in these tests goes to
  // it.
  QLineEdit* input() const { return find<QLineEdit>(u"Gridinputtext"_s); }
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    QTest::keyClick(input(), k, modifiers);
  }
  // First line of List1: the current level and how many drills of it the results file holds.
  QString heading() const { return find<QListWidget>(u"List1"_s)->item(0)->text(); }
  void click(const char* button) const {
    QTest::mouseClick(find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
  }
  // Backups of the criteria file: files in the backup folder whose names begin with its base name
  // and an underscore.
  QStringList backups() const {
    return QDir(storage::backupFolder(state->programDataFolder))
        .entryList({u"タイム回数データ_*"_s}, QDir::Files);
  }

  QPointer<FrmTimeData> editor;
};

TEST_F(CriteriaEditor, OpensOnTheFirstFieldOfLevelOne) {
  // The third field of each drill is its level; two of these four are of level 1, so the heading
  // below counts 2.
  appendDrills({{0, 1, 1, 25}, {0, 2, 1, 31}, {0, 2, 2, 40}, {0, 0, 0, 99}});
  open();
  auto* grid = find<QTableWidget>(u"MSFlexGrid1"_s);
  // Thirteen columns, the level number and the twelve items of a line, and one row per demo level.
  EXPECT_EQ(grid->columnCount(), 13);
  EXPECT_EQ(grid->rowCount(), 5);
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), u"レベル"_s);
  EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), u"ｸﾘｱﾎﾟｲﾝﾄ"_s);
  EXPECT_EQ(grid->horizontalHeaderItem(10)->text(), u""_s);
  // cellText counts rows from 1, so row 3 is level 3, and its column 0 shows the level number.
  EXPECT_EQ(editor->cellText(3, 0), u"3"_s);
  EXPECT_EQ(editor->cellText(5, 5), u"1.5"_s);
  EXPECT_EQ(editor->row(), 1);
  EXPECT_EQ(editor->column(), 1);
  EXPECT_EQ(input()->text(), u"25"_s);
  // The line edit sits exactly over model row 0, column 1: the first field of level 1.
  EXPECT_EQ(input()->geometry(), grid->visualRect(grid->model()->index(0, 1)));
  // Column 0 is drawn at four fifths of a data column's width, rounded to whole pixels.
  EXPECT_EQ(grid->columnWidth(0), std::lround(0.8 * grid->columnWidth(2)));
  EXPECT_EQ(find<QLabel>(u"Label3"_s)->text(),
            u"合格基準タイム\n　大部分の人ががんばったら出せそうなタイムにしてください"_s);
  EXPECT_EQ(heading(), u"レベル1 今まで2回  （★=1）"_s);
  EXPECT_EQ(find<QListWidget>(u"List2"_s)->item(0)->text(), u"レベル1 （★=1）"_s);
  EXPECT_EQ(find<QListWidget>(u"List1"_s)->item(3)->text(), u"  20～★"_s);
  EXPECT_EQ(find<QListWidget>(u"List1"_s)->item(4)->text(), u"  30～★"_s);
  // Opening alone changes nothing, so leaving at this point would ask nothing.
  EXPECT_FALSE(editor->dirty());
  EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(CriteriaEditor, KeyRules) {
  struct Case {
    int row, column;  // where the editor starts
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int toRow, toColumn;
    // Whether the key counts again the drills of the level it lands on.
    bool recomputes;
  };
  // Moves stop at the edges: Up from level 1, Down from level 5, Left from column 1 and Right from
  // column 12 all stay put; only Escape leaves the count as it was, and Shift with Up moves just
  // like Up.
  const Case cases[] = {
      {1, 1, Qt::Key_Up, {}, 1, 1, true},      {3, 2, Qt::Key_Up, {}, 2, 2, true},
      {5, 1, Qt::Key_Down, {}, 5, 1, true},    {2, 4, Qt::Key_Down, {}, 3, 4, true},
      {1, 1, Qt::Key_Left, {}, 1, 1, true},    {2, 3, Qt::Key_Left, {}, 2, 2, true},
      {1, 12, Qt::Key_Right, {}, 1, 12, true}, {1, 11, Qt::Key_Right, {}, 1, 12, true},
      {3, 3, Qt::Key_Escape, {}, 3, 3, false}, {2, 2, Qt::Key_Return, {}, 2, 2, true},
      {4, 6, Qt::Key_Delete, {}, 4, 6, true},  {2, 2, Qt::Key_Up, Qt::ShiftModifier, 1, 2, true},
  };
  open();
  const QByteArray before = readBytes(criteriaPath());
  for (const Case& c : cases) {
    const std::string name =
        std::to_string(c.row) + "," + std::to_string(c.column) + " key " + std::to_string(c.key);
    // Without a results file the click counts 0 drills, so once the one drill below is appended
    // the heading shows 1 only if the key counted again.
    QFile::remove(storage::resultsFilePath(*state));
    editor->MSFlexGrid1_Click(c.row, c.column);
    // Text of the destination cell before the key; no key in the table may change it.
    const QString text = editor->cellText(c.toRow, c.toColumn);
    // Another computer records a drill of the level the editor ends on.
    appendDrills({{0, 3, c.toRow, 20}});
    key(c.key, c.modifiers);
    EXPECT_EQ(editor->row(), c.toRow) << name;
    EXPECT_EQ(editor->column(), c.toColumn) << name;
    EXPECT_EQ(input()->text(), text) << name;
    // The cursor ends after the cell's text, so typing appends to it.
    EXPECT_EQ(input()->cursorPosition(), text.size()) << name;
    EXPECT_EQ(heading(), u"レベル%1 今まで%2回  （★=1）"_s.arg(c.toRow).arg(c.recomputes ? 1 : 0))
        << name;
  }
  // None of these keys counts as an edit: nothing is dirty, no cell is marked and the file holds
  // the same bytes.
  EXPECT_FALSE(editor->dirty());
  for (int r = 1; r <= 5; ++r) {
    for (int c = 0; c < 13; ++c) EXPECT_FALSE(editor->marked(r, c)) << r << "," << c;
  }
  EXPECT_EQ(readBytes(criteriaPath()), before);
}

TEST_F(CriteriaEditor, TypingSpaceAndBackspaceEditTheCellAndMarkIt) {
  open();
  editor->MSFlexGrid1_Click(2, 1);  // "25"
  // A typed key changes the grid cell at once, not only the line edit, and marks both the cell and
  // the editor as changed.
  QTest::keyClicks(input(), u"5"_s);
  EXPECT_EQ(editor->cellText(2, 1), u"255"_s);  // typed after the text already there
  EXPECT_TRUE(editor->marked(2, 1));
  EXPECT_TRUE(editor->dirty());
  key(Qt::Key_Backspace);
  key(Qt::Key_Backspace);
  // Each Backspace removes the last character: 255, then 25, then 2.
  EXPECT_EQ(editor->cellText(2, 1), u"2"_s);

  editor->MSFlexGrid1_Click(3, 7);  // "200"
  EXPECT_FALSE(editor->marked(3, 7));
  // A space empties both the cell and the line edit, and on a cell that held text this counts as a
  // change.
  key(Qt::Key_Space);
  EXPECT_EQ(editor->cellText(3, 7), u""_s);
  EXPECT_EQ(input()->text(), u""_s);
  EXPECT_TRUE(editor->marked(3, 7));
  // An empty cell stays unmarked by a space.
  editor->MSFlexGrid1_Click(3, 10);
  key(Qt::Key_Space);
  EXPECT_FALSE(editor->marked(3, 10));
}

// A key typed while the one before it is still being handled (the window system's queue is
// read whenever the screen lets events run) lands after it.
TEST_F(CriteriaEditor, KeysTypedQuicklyLandInTheOrderTyped) {
  appendDrills({{0, 1, 1, 25}, {0, 2, 1, 31}});
  open();
  editor->MSFlexGrid1_Click(2, 1);  // "25"
  // A zero-delay single-shot timer types 1, 2 and 3 in turn, each firing restarting it, so each
  // key arrives whenever events run, possibly while the editor is still handling the 0.
  QTimer next;
  next.setSingleShot(true);
  int typed = 0;
  QObject::connect(&next, &QTimer::timeout, [&] {
    // Key_1 + typed gives Key_1, Key_2 and then Key_3; the delay -1 takes QTest's default.
    QTest::keyClick(input(), static_cast<Qt::Key>(Qt::Key_1 + typed), {}, -1);
    if (++typed < 3) next.start(0);
  });
  next.start(0);
  // Sent right after the timer starts, so the 0 is in line ahead of 1, 2 and 3.
  QTest::keyClick(input(), Qt::Key_0);
  while (typed < 3) QCoreApplication::processEvents();
  // The cell held 25, and the four keys follow it in the order typed, giving 250123.
  EXPECT_EQ(editor->cellText(2, 1), u"250123"_s);
  EXPECT_EQ(input()->text(), u"250123"_s);
}

TEST_F(CriteriaEditor, ShiftDownCopiesTheCellDownwardsUpToTheLastRow) {
  open();
  editor->MSFlexGrid1_Click(3, 1);
  QTest::keyClicks(input(), u"5"_s);  // level 3: "305"
  // Shift with Down copies the current cell into the next row and extends the selection there,
  // while the current row stays at level 3.
  key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(editor->row(), 3);
  EXPECT_EQ(editor->rowSelectionEnd(), 4);
  EXPECT_EQ(editor->cellText(4, 1), u"305"_s);
  // Level 5 keeps its 50 until the selection reaches it.
  EXPECT_EQ(editor->cellText(5, 1), u"50"_s);
  EXPECT_TRUE(editor->marked(4, 1));
  key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(editor->cellText(5, 1), u"305"_s);
  EXPECT_EQ(editor->rowSelectionEnd(), 5);
  key(Qt::Key_Down, Qt::ShiftModifier);  // the selection already ends on the last row
  EXPECT_EQ(editor->rowSelectionEnd(), 5);
  // Rows above the current one are never touched by the copy.
  EXPECT_EQ(editor->cellText(2, 1), u"25"_s);
  EXPECT_EQ(input()->text(), u"305"_s);
  // Moving ends the selection.
  key(Qt::Key_Down);
  EXPECT_EQ(editor->row(), 4);
  EXPECT_EQ(editor->rowSelectionEnd(), 4);
}

TEST_F(CriteriaEditor, ColumnHelpAndClicksOnTheGrid) {
  open();
  auto* grid = find<QTableWidget>(u"MSFlexGrid1"_s);
  // Takes the editor's row, counted from 1, and clicks the centre of model row row - 1 in that
  // column.
  const auto clickCell = [&](int row, int column) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row - 1, column)).center());
  };
  struct Case {
    int column;
    QString help;
  };
  // Help text for each clicked column; columns 10 and 12 have none, so the label is emptied.
  const Case cases[] = {
      {2, u"合格最低ラインタイム\n  この５倍が時間切れになります"_s},
      {5,
       u"ポイント倍率\n  ポイントを何倍にして加算するか\n"
       u"  むずかしいレベルや生徒のいやがるレベルは高くしてください"_s},
      {6, u"やりすぎ禁止回数\n  何回やったらやりすぎ禁止にするか\n  "_s},
      {7, u"やりすぎ禁止ポイント\n  何ポイントとったらやりすぎ禁止にするか\n "_s},
      {9, u"やりすぎ判定をする日数\n　何日前からのポイントを有効にするか"_s},
      {10, u""_s},
      {12, u""_s},
  };
  for (const Case& c : cases) {
    // Each click moves to level 4 in that column, loads the cell's text into the line edit and
    // updates the heading.
    clickCell(4, c.column);
    EXPECT_EQ(editor->row(), 4);
    EXPECT_EQ(editor->column(), c.column);
    EXPECT_EQ(find<QLabel>(u"Label3"_s)->text(), c.help) << c.column;
    EXPECT_EQ(input()->text(), editor->cellText(4, c.column));
    EXPECT_TRUE(heading().startsWith(u"レベル4 "_s));
  }
  // The level number is no criterion: a click there edits the level's first field.
  clickCell(2, 0);
  EXPECT_EQ(editor->row(), 2);
  EXPECT_EQ(editor->column(), 1);
}

TEST_F(CriteriaEditor, SaveWritesTheHeaderAndEveryRowAndReloadsTheCriteria) {
  state->criteriaTargetTime[7] = 77;  // no line in the file: kept by the reload
  open();
  const QByteArray before = readBytes(criteriaPath());
  editor->MSFlexGrid1_Click(1, 1);
  // The space clears the 25, so the typed 30 replaces it rather than following it.
  key(Qt::Key_Space);
  QTest::keyClicks(input(), u"30"_s);
  editor->MSFlexGrid1_Click(4, 11);
  QTest::keyClicks(input(), u"x 1"_s);  // the space clears: only "1" stays
  editor->MSFlexGrid1_Click(2, 5);
  key(Qt::Key_Space);
  QTest::keyClicks(input(), u"1.25"_s);
  // Command3 saves: it writes the file and reloads the shared criteria from it.
  click("Command3");
  EXPECT_FALSE(editor->dirty());
  EXPECT_TRUE(fakes.dialogs.messages.empty());
  // Grid column c is item c - 1 of the level's line, so cell (4, 11) becomes the eleventh item of
  // level 4's line, and the 1.25 is item 4 of level 2's.
  const QString expected = kHeader +
                           u"30,60,40,5,1,15,200,14,1,,,\r\n"_s
                           u"25,60,40,5,1.25,15,200,14,1,,,\r\n"_s
                           u"30,70,40,5,1,15,200,14,1,,,\r\n"_s
                           u"45,100,40,5,1.2,12,200,14,1,,1,\r\n"_s
                           u"50,120,40,5,1.5,10,200,14,1,,,\r\n"_s;
  EXPECT_EQ(storage::decodeSjis(readBytes(criteriaPath())).toStdString(), expected.toStdString());
  // The decoded comparison gives a readable difference; this one pins the exact Shift_JIS bytes.
  EXPECT_EQ(readBytes(criteriaPath()), storage::encodeSjis(expected));
  // The reload fills the shared state from the file just written.
  EXPECT_EQ(state->criteriaTargetTime[1], 30);
  EXPECT_FLOAT_EQ(state->criteriaPointFactor[2], 1.25F);
  EXPECT_EQ(state->criteriaSpare11[4].text(), u"1"_s);
  EXPECT_EQ(state->criteriaTargetTime[7], 77);
  EXPECT_TRUE(editor->marked(1, 1));  // marks stay until the next load

  // The file as it was is in the backup folder, and the log names each changed cell.
  ASSERT_EQ(backups().size(), 1);
  EXPECT_EQ(readBytes(QDir(storage::backupFolder(state->programDataFolder)).filePath(backups()[0])),
            before);
  const QString log =
      storage::decodeSjis(readBytes(storage::auditLogPath(state->programDataFolder)));
  // The log is Shift_JIS with CR LF lines, one per changed cell, listed by level (1, 2, 4) rather
  // than in the order the cells were edited (1, 4, 2).
  const QStringList lines = log.split(u"\r\n"_s, Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << log.toStdString();
  // Each line starts with the fixture's clock time, then names the file, the level, the column and
  // its heading, then gives the old and the new value, all separated by tabs.
  EXPECT_TRUE(lines[0].startsWith(u"2026/12/10 10:00:00\t"_s));
  EXPECT_TRUE(lines[0].endsWith(u"\tタイム回数データ.txt レベル1 1列目「目標Time」\t25\t30"_s))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(u"レベル2 5列目「ﾎﾟｲﾝﾄ倍率」\t1\t1.25"_s));
  // Column 11 has an empty heading, so no name follows it, and its old value was empty.
  EXPECT_TRUE(lines[2].endsWith(u"レベル4 11列目\t\t1"_s));

  // Leaving after the save asks nothing.
  click("Command4");
  EXPECT_EQ(fakes.dialogs.messages.size(), 0U);
  EXPECT_EQ(navigator.hubShown, 1);
}

TEST_F(CriteriaEditor, ACellThatWouldChangeTheFileShapeIsRefused) {
  struct Case {
    QString typed;
    int row, column;
    QString names;
  };
  // A comma adds an item, a double quote can open a quoted field, and the emoji has no Shift_JIS
  // form.
  const Case cases[] = {{u"1,5"_s, 2, 5, u"レベル2 の 5列目「ﾎﾟｲﾝﾄ倍率」"_s},
                        {u"\"x"_s, 5, 12, u"レベル5 の 12列目"_s},
                        {u"😀"_s, 1, 3, u"レベル1 の 3列目「ｸﾘｱﾎﾟｲﾝﾄ」"_s}};
  for (const Case& c : cases) {
    fakes.dialogs.messages.clear();
    open();
    const QByteArray before = readBytes(criteriaPath());
    editor->MSFlexGrid1_Click(c.row, c.column);
    // insert puts the text at the cursor in one piece, so the emoji needs no key events.
    input()->insert(c.typed);
    // The failed save returns false after one message naming the level and the column.
    EXPECT_FALSE(editor->Command3_Click());
    ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(c.names))
        << fakes.dialogs.messages[0].text.toStdString();
    EXPECT_EQ(readBytes(criteriaPath()), before);
    EXPECT_TRUE(backups().isEmpty());
    // The refused edit stays in the grid, still unsaved.
    EXPECT_TRUE(editor->dirty());
    // Saving on the way out fails the same way: the teacher stays to mend the cell.
    fakes.dialogs.answerYes = true;
    // A yes to the question on leaving tries the same save, which fails, so the hub is not shown
    // and the editor stays open.
    click("Command4");
    EXPECT_EQ(navigator.hubShown, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
  }
  // No save in any case reached the audit log, so the log was never created.
  EXPECT_FALSE(QFileInfo::exists(storage::auditLogPath(state->programDataFolder)));
}

TEST_F(CriteriaEditor, LeavingAsksOnlyAfterAnEditEvenWhenItWasUndone) {
  struct Case {
    bool edit;
    bool undo;
    bool answerYes;
    bool asks;
    bool written;
  };
  // Any edit makes leaving ask, even after Command2 has undone it; only a yes writes, and after an
  // undo it writes the grid, which holds 60 again.
  const Case cases[] = {{false, false, true, false, false},
                        {true, false, false, true, false},
                        {true, true, false, true, false},
                        {true, false, true, true, true},
                        {true, true, true, true, false}};  // the undone grid is written back
  for (const Case& c : cases) {
    navigator.hubShown = 0;
    fakes.dialogs.messages.clear();
    fakes.dialogs.answerYes = c.answerYes;
    // The fixture's setup runs again so that each case starts from the demo files.
    ASSERT_NO_FATAL_FAILURE(SetUp());
    open();
    const QByteArray before = readBytes(criteriaPath());
    if (c.edit) {
      editor->MSFlexGrid1_Click(2, 2);
      // Appending 0 to level 2's 60 makes 600, so a written file would contain 25,600,.
      QTest::keyClicks(input(), u"0"_s);
    }
    if (c.undo) {
      click("Command2");
      EXPECT_EQ(editor->cellText(2, 2), u"60"_s);
      EXPECT_FALSE(editor->marked(2, 2));
      EXPECT_EQ(input()->text(), u"60"_s);
    }
    click("Command4");
    ASSERT_EQ(fakes.dialogs.messages.size(), c.asks ? 1U : 0U);
    if (c.asks) {
      EXPECT_EQ(fakes.dialogs.messages[0].kind, u"question"_s);
      EXPECT_EQ(fakes.dialogs.messages[0].title, u"注意"_s);
      EXPECT_EQ(fakes.dialogs.messages[0].text, u"データが変更されています。記録しますか？"_s);
    }
    EXPECT_EQ(navigator.hubShown, 1);
    EXPECT_EQ(readBytes(criteriaPath()).contains("25,600,"), c.written);
    if (!c.answerYes) {
      EXPECT_EQ(readBytes(criteriaPath()), before);
    }
    // Leaving hides or destroys the editor; as a QPointer, a destroyed editor reads as null.
    EXPECT_TRUE(editor == nullptr || !editor->isVisible());
  }
}

TEST_F(CriteriaEditor, AFileThatCannotBeShownSendsTheTeacherBackWithoutWriting) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> damage;
  };
  // Thirty-six well-formed lines after the header, too many levels for the editor to show.
  QString levels36 = kHeader;
  for (int l = 1; l <= 36; ++l) levels36 += u"25,60,40,5,1,15,200,14,1,,,\r\n"_s;
  const Case cases[] = {
      {"missing", [](const QString& path) { QFile::remove(path); }},
      {"36 levels", [&](const QString& path) { writeBytes(path, storage::encodeSjis(levels36)); }},
      {"half a line",
       [](const QString& path) {
         // Only five of the twelve items.
         writeBytes(path, storage::encodeSjis(kHeader + u"25,60,40,5,1\r\n"_s));
       }},
  };
  for (const Case& c : cases) {
    // A fresh demo installation for each case, damaged before the editor opens.
    ASSERT_NO_FATAL_FAILURE(SetUp());
    navigator.hubShown = 0;
    fakes.dialogs.messages.clear();
    c.damage(criteriaPath());
    const QByteArray before = readBytes(criteriaPath());
    open();
    // Opening shows one message and goes straight back to the hub.
    EXPECT_EQ(fakes.dialogs.messages.size(), 1U) << c.name;
    EXPECT_EQ(navigator.hubShown, 1) << c.name;
    EXPECT_TRUE(editor == nullptr || !editor->isVisible()) << c.name;
    // Neither the file nor the backup folder is touched.
    EXPECT_EQ(readBytes(criteriaPath()), before) << c.name;
    EXPECT_TRUE(backups().isEmpty()) << c.name;
  }
}

}  // namespace
}  // namespace tavelo

namespace tavelo {
namespace {

// Saves a picture of the editor for the documentation when TAVELO_SCREENSHOT_DIR names a
// folder; skipped otherwise.
TEST_F(CriteriaEditor, Screenshot) {
  const QString folder = qEnvironmentVariable("TAVELO_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR is not set";
  }
  // The six weeks of drills of the demo installation that tavelo-make-demo makes.
  writeDemoHistory();
  open();
  editor->MSFlexGrid1_Click(3, 1);
  key(Qt::Key_Space);
  QTest::keyClicks(input(), u"35"_s);
  // Four Right keys leave the line edit over column 5, with the typed 35 showing in column 1.
  for (int i = 0; i < 4; ++i) key(Qt::Key_Right);
  QApplication::processEvents();
  ASSERT_TRUE(editor->grab().save(QDir(folder).filePath(u"screenshot-criteria.png"_s)));
}

}  // namespace
}  // namespace tavelo
