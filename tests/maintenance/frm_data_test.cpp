#include "maintenance/frm_data.h"
#include "../hub/demo_fixture.h"
#include "core/widgets/lines_view.h"
#include "storage/backup.h"
#include "storage/file_names.h"
#include "storage/sjis.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;

// The records editor on the demo installation (student 1 is 青木　さくら in 小１, 100 is 先生).
class RecordsEditor : public testing::DemoFixture {
 protected:
  void TearDown() override { delete editor; }

  void open() {
    delete editor;
    editor = new FrmData(*state, fakes.services, navigator);
    editor->show();
    editor->activate();
  }
  template <typename T>
  T* find(const QString& name) const {
    auto* child = editor->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  LinesView* list() const { return find<LinesView>(u"List1"_s); }
  QWidget* panel() const { return find<QWidget>(u"Frame1"_s); }
  QLineEdit* timeBox() const { return find<QLineEdit>(u"Text1"_s); }
  QComboBox* chooser() const { return find<QComboBox>(u"Combo1"_s); }
  QScrollBar* bar() const { return find<QScrollBar>(u"VScroll1"_s); }
  QStringList lines() const {
    QStringList texts;
    for (int i = 0; i < list()->count(); ++i) texts.append(list()->line(i));
    return texts;
  }
  void doubleClick(int row) const {
    LinesView* l = list();
    const QPoint at = l->visualRect(l->model()->index(row, 0)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
  }
  void click(const char* button) const {
    QTest::mouseClick(find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
  }
  QByteArray fileBytes() const {
    QFile f(storage::resultsFilePath(*state));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  storage::ResultRecord at(int number) const {
    return storage::decodeRecord(fileBytes().constData() + (number - 1) * 44);
  }
  // Five drills; record k has time 10k; record 4 has level 0.
  void fiveDrills() const {
    appendDrills({{1, 1, 1, 10}, {1, 2, 2, 20}, {0, 3, 3, 30}, {0, 4, 0, 40}, {0, 5, 5, 50}});
  }
  QStringList messages() const {
    QStringList texts;
    for (const auto& m : fakes.dialogs.messages) texts.append(m.kind + u':' + m.text);
    return texts;
  }

  QPointer<FrmData> editor;
};

TEST_F(RecordsEditor, ListsTheRecordsAndOpensThePanelOnADoubleClick) {
  appendDrills({{0, 1, 2, 35}, {0, 2, 0, 20}, {1, 100, 5, 99999}});
  open();
  EXPECT_EQ(
      lines(),
      (QStringList{u"   1 2026/12/10　  9:00:00ﾚﾍﾞﾙ2　   35秒 　   1 青木　さくら 小１++他塾"_s,
                   u"   3 2026/12/09　  9:00:00ﾚﾍﾞﾙ5　99999秒 　 100 先生　　　　 ++他塾"_s}));
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_FALSE(find<QPushButton>(u"Command2"_s)->isEnabled());
  EXPECT_EQ(find<QLabel>(u"Label7"_s)->text(), u"ダブルクリックすると変更、消去できます"_s);
  EXPECT_EQ(chooser()->count(), 43);  // the roster as listed: 藤井 has left
  EXPECT_EQ(chooser()->itemText(0), u"1 /  青木　さくら"_s);
  EXPECT_EQ(chooser()->itemText(42), u"100 /  先生"_s);

  // The timed-out drill opens normally: the bar stands at its end, the box keeps 99999.
  doubleClick(1);
  EXPECT_EQ(editor->currentRecord(), 3);
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_TRUE(find<QPushButton>(u"Command3"_s)->isEnabled());
  EXPECT_EQ(find<QLabel>(u"Label2"_s)->text(), u"3"_s);
  EXPECT_EQ(find<QLabel>(u"Label3"_s)->text(), u"5ﾚﾍﾞﾙ"_s);
  EXPECT_EQ(find<QLabel>(u"Label4"_s)->text(), u"2026/12/09"_s);
  EXPECT_EQ(find<QLabel>(u"Label6"_s)->text(), u"秒"_s);
  EXPECT_EQ(timeBox()->text(), u"99999"_s);
  EXPECT_EQ(bar()->value(), 6000);
  EXPECT_EQ(bar()->maximum(), 6000);
  EXPECT_EQ(chooser()->currentText(), u"100 /  先生"_s);

  // Choosing a student shows the grade; the bar writes plain digits into the time box.
  doubleClick(0);
  EXPECT_EQ(editor->currentRecord(), 1);
  EXPECT_EQ(find<QLabel>(u"Label5"_s)->text(), u"小１"_s);
  EXPECT_EQ(bar()->value(), 35);
  chooser()->setCurrentIndex(35);  // student 36, in 中２
  chooser()->activated(35);
  EXPECT_EQ(find<QLabel>(u"Label5"_s)->text(), u"中２"_s);
  bar()->setValue(1234);
  EXPECT_EQ(timeBox()->text(), u"1234"_s);

  // A click on the list closes the panel; so does "キャンセル".
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                    list()->visualRect(list()->model()->index(1, 0)).center());
  EXPECT_TRUE(panel()->isHidden());
  doubleClick(1);
  click("Command6");
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_TRUE(fakes.dialogs.messages.empty()) << messages().join(u'\n').toStdString();
}

TEST_F(RecordsEditor, ChangeWritesOnlyStudentAndTimeAndSelectsTheRecord) {
  fiveDrills();
  const QByteArray before = fileBytes();
  open();
  doubleClick(2);  // record 3 (record 4 is level 0 and not listed)
  ASSERT_EQ(editor->currentRecord(), 3);
  chooser()->setEditText(u"41 /  野口　ひかり"_s);
  timeBox()->setText(u"27.6"_s);
  click("Command2");

  QByteArray expected = before;
  const qint16 student = 41;
  const qint32 time = 28;  // to the nearest whole number
  std::memcpy(expected.data() + 2 * 44 + 16, &student, 2);
  std::memcpy(expected.data() + 2 * 44 + 20, &time, 4);
  EXPECT_EQ(fileBytes(), expected);
  EXPECT_EQ(list()->currentRow(), 2);
  EXPECT_TRUE(list()->line(list()->currentRow()).contains(u"   28秒 　  41 野口　ひかり 幼"_s))
      << list()->line(list()->currentRow()).toStdString();
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_EQ(QDir(storage::backupFolder(state->programDataFolder))
                .entryList({u"成績累積データ_*.dat"_s}, QDir::Files)
                .size(),
            1);
  QFile log(storage::auditLogPath(state->programDataFolder));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(storage::decodeSjis(log.readAll()).contains(u"成績累積データ.dat 3件目 変更"_s));

  // An empty time box writes 0.
  doubleClick(2);
  timeBox()->clear();
  click("Command2");
  EXPECT_EQ(at(3).drillTime, 0);
  EXPECT_TRUE(fakes.dialogs.messages.empty()) << messages().join(u'\n').toStdString();
}

TEST_F(RecordsEditor, ChangesThatCannotBeWrittenWriteNothing) {
  fiveDrills();
  open();
  const QByteArray before = fileBytes();
  struct Case {
    QString chooser;
    QString says;
  };
  const Case cases[] = {
      {u"41 野口　ひかり"_s, u"「/」がありません"_s},
      {u""_s, u"「/」がありません"_s},
      {u"5001 / だれか"_s, u"0 から 5000 まで"_s},
      {u"-1 / だれか"_s, u"0 から 5000 まで"_s},
  };
  for (const Case& c : cases) {
    fakes.dialogs.messages.clear();
    doubleClick(0);
    chooser()->setEditText(c.chooser);
    timeBox()->setText(u"12"_s);
    click("Command2");
    EXPECT_EQ(fileBytes(), before) << c.chooser.toStdString();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(c.says)) << messages()[0].toStdString();
  }

  // Another computer erased record 1 meanwhile: record 1 is no longer what the panel shows.
  fakes.dialogs.messages.clear();
  doubleClick(0);
  QFile file(storage::resultsFilePath(*state));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(before.mid(44));
  file.close();
  chooser()->setEditText(u"1 /  青木　さくら"_s);
  click("Command2");
  EXPECT_EQ(fileBytes(), before.mid(44));
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(u"ほかのコンピュータ"_s));
  EXPECT_EQ(list()->count(), 3);  // read again
  EXPECT_TRUE(panel()->isHidden());
}

TEST_F(RecordsEditor, ALineWhoseRecordMovedDoesNotOpenItsNeighbour) {
  fiveDrills();
  const QByteArray before = fileBytes();
  open();
  ASSERT_EQ(list()->count(), 4);
  // Another computer erased record 1 after the list was built: record 2 (time 20) is now
  // record 1, and number 2 holds the former record 3 (time 30).
  QFile file(storage::resultsFilePath(*state));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(before.mid(44));
  file.close();

  doubleClick(1);  // the line of record 2, time 20
  EXPECT_EQ(editor->currentRecord(), 0);
  EXPECT_TRUE(panel()->isHidden());
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U) << messages().join(u'\n').toStdString();
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"warning"_s);
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(
      u"この記録はほかのコンピュータで変更または消去されました。一覧を読み直します。"_s));
  ASSERT_EQ(list()->count(), 3);  // read again
  EXPECT_TRUE(list()->line(0).startsWith(u"   1 "_s));
  EXPECT_TRUE(list()->line(0).contains(u"   20秒"_s));

  // The rebuilt list opens the record the line shows, and a change reaches that record.
  fakes.dialogs.messages.clear();
  doubleClick(0);
  EXPECT_EQ(editor->currentRecord(), 1);
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_EQ(timeBox()->text(), u"20"_s);
  timeBox()->setText(u"21"_s);
  click("Command2");
  EXPECT_EQ(at(1).drillTime, 21);
  EXPECT_EQ(at(2).drillTime, 30);
  EXPECT_TRUE(fakes.dialogs.messages.empty()) << messages().join(u'\n').toStdString();
}

TEST_F(RecordsEditor, ClosingWhileAChangeOrEraseWaitsForTheLockTouchesNoDeletedScreen) {
  // The editor is closed and deleted (as when the program ends) while another computer
  // holds the results file; the change or erase goes through once the lock comes free.
  for (const char* button : {"Command2", "Command3"}) {
    fiveDrills();
    const QByteArray before = fileBytes();
    open();
    doubleClick(0);
    ASSERT_EQ(editor->currentRecord(), 1) << button;
    timeBox()->setText(u"11"_s);
    fakes.dialogs.messages.clear();
    fakes.dialogs.answerYes = true;
    fakes.locker.attempts = 0;
    fakes.locker.busyAnswers = 2;
    bool closed = false;
    fakes.events.onWait = [&] {
      if (!closed && editor) {
        closed = true;
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    };
    click(button);
    fakes.events.onWait = nullptr;
    EXPECT_TRUE(closed) << button;
    EXPECT_TRUE(editor.isNull()) << button;
    if (std::strcmp(button, "Command2") == 0) {
      EXPECT_EQ(at(1).drillTime, 11);
      EXPECT_EQ(fileBytes().size(), before.size());
    } else {
      EXPECT_EQ(fileBytes(), before.mid(44));
    }
    // Only the erase's question; no message after the screen went.
    EXPECT_EQ(fakes.dialogs.messages.size(), std::strcmp(button, "Command3") == 0 ? 1U : 0U)
        << messages().join(u'\n').toStdString();
    QFile::remove(storage::resultsFilePath(*state));
  }
}

// An erase takes out the erased line alone: the list stays where it was scrolled and the
// lines below it show their new numbers. When another computer has changed the file too, the
// list is read again whole.
TEST_F(RecordsEditor, AnEraseTakesOutOneLineAndTheListKeepsItsPlace) {
  for (int i = 0; i < 120; ++i) appendDrills({{1, 1 + i % 40, 1 + i % 5, 10 + i}});
  open();
  ASSERT_EQ(list()->count(), 120);
  list()->scrollToRow(40, QAbstractItemView::PositionAtTop);
  const int scrolled = list()->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  doubleClick(41);
  ASSERT_EQ(editor->currentRecord(), 42);
  fakes.dialogs.answerYes = true;
  click("Command3");
  EXPECT_EQ(list()->count(), 119);
  EXPECT_EQ(list()->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(list()->currentRow(), 41);
  EXPECT_TRUE(list()->line(41).startsWith(u"  42 "_s));
  EXPECT_TRUE(list()->line(41).contains(u"   52秒"_s));  // the former record 43
  EXPECT_TRUE(list()->line(118).startsWith(u" 119 "_s));

  // Another computer has added a drill since the list was read: the list shows it too.
  list()->scrollToRow(0);
  doubleClick(0);
  appendDrills({{0, 2, 2, 77}});
  click("Command3");
  EXPECT_EQ(list()->count(), 119);
  EXPECT_TRUE(list()->line(118).contains(u"   77秒"_s));
  EXPECT_TRUE(list()->line(0).contains(u"   11秒"_s));
  EXPECT_EQ(list()->currentRow(), 0);
}

TEST_F(RecordsEditor, EraseAsksThenMovesTheLaterRecordsUpAndSelectsTheNextLine) {
  fiveDrills();
  const QByteArray before = fileBytes();
  open();
  ASSERT_EQ(list()->count(), 4);

  // Cancel: nothing happens.
  doubleClick(1);
  fakes.dialogs.answerYes = false;
  click("Command3");
  EXPECT_EQ(fileBytes(), before);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"okcancel"_s);
  EXPECT_EQ(fakes.dialogs.messages[0].title, u"注意"_s);
  EXPECT_EQ(fakes.dialogs.messages[0].text, u"本当に消去しますか"_s);

  // Record 2 of 5: the former records 3, 4 (level 0, kept) and 5 are now 2, 3 and 4, and the
  // line of the former record 3 is selected.
  fakes.dialogs.answerYes = true;
  click("Command3");
  EXPECT_EQ(fileBytes(), before.left(44) + before.mid(88));
  EXPECT_EQ(at(3).level, 0);
  EXPECT_EQ(list()->count(), 3);
  EXPECT_EQ(list()->currentRow(), 1);
  EXPECT_TRUE(list()->line(list()->currentRow()).startsWith(u"   2 "_s));
  EXPECT_TRUE(list()->line(list()->currentRow()).contains(u"ﾚﾍﾞﾙ3"_s));
  EXPECT_TRUE(panel()->isHidden());

  // The last line: the new last line is selected.
  doubleClick(2);
  ASSERT_EQ(editor->currentRecord(), 4);
  click("Command3");
  EXPECT_EQ(fileBytes().size(), 3 * 44);
  EXPECT_EQ(list()->count(), 2);
  EXPECT_EQ(list()->currentRow(), 1);

  // Down to an empty list: no selection, the level-0 record still in the file.
  doubleClick(0);
  click("Command3");
  doubleClick(0);
  click("Command3");
  EXPECT_EQ(list()->count(), 0);
  EXPECT_EQ(list()->currentRow(), -1);
  ASSERT_EQ(fileBytes().size(), 44);
  EXPECT_EQ(at(1).level, 0);
  EXPECT_EQ(at(1).drillTime, 40);
  EXPECT_FALSE(QFile::exists(state->programDataFolder + storage::resultsTempFileName()));
}

TEST_F(RecordsEditor, BackAndTheWindowsCloseButtonLeaveForTheHub) {
  open();
  click("Command4");
  EXPECT_EQ(navigator.hubShown, 1);
  EXPECT_TRUE(editor == nullptr || editor->isHidden());
  open();
  editor->close();
  EXPECT_EQ(navigator.hubShown, 2);
  EXPECT_TRUE(editor == nullptr || editor->isHidden());
}

TEST_F(RecordsEditor, AnUnreadableResultsFileGoesBackToTheHub) {
  breakResultsFile();
  open();
  EXPECT_EQ(navigator.hubShown, 1);
  ASSERT_FALSE(fakes.dialogs.messages.empty());
  EXPECT_TRUE(fakes.dialogs.messages.back().text.contains(u"成績データを表示できません"_s));
}

TEST_F(RecordsEditor, ExportWritesTheChosenFileAndNothingInTheDataFolder) {
  fiveDrills();
  const QByteArray results = fileBytes();
  open();
  QTemporaryDir out;
  const auto exported = [&](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };

  // Cancelled: nothing.
  click("Command7");
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, u"save"_s);
  EXPECT_TRUE(fakes.dialogs.messages[0].text.endsWith(u"成績一覧_20261210.csv"_s));
  EXPECT_EQ(fakes.dialogs.offeredFilters.size(), 2);
  EXPECT_TRUE(QDir(out.path()).isEmpty());

  // UTF-8, the listed four records; a name without ".csv" gets it.
  fakes.dialogs.chosen = platform::Dialogs::SaveChoice{out.filePath(u"class"_s), 0};
  click("Command7");
  const QByteArray utf8 = exported(out.filePath(u"class.csv"_s));
  ASSERT_TRUE(utf8.startsWith("\xEF\xBB\xBF記録番号,"));
  EXPECT_EQ(utf8.count("\r\n"), 5);
  EXPECT_TRUE(utf8.contains("\r\n5,2026/12/10,09:00:00,5,"));
  EXPECT_EQ(fakes.dialogs.messages.back().text,
            u"4 件の記録を書き出しました。\n%1"_s.arg(out.filePath(u"class.csv"_s)));

  // Code page 932: the same text.
  fakes.dialogs.chosen = platform::Dialogs::SaveChoice{out.filePath(u"old.csv"_s), 1};
  click("Command7");
  EXPECT_EQ(storage::decodeSjis(exported(out.filePath(u"old.csv"_s))),
            QString::fromUtf8(utf8.mid(3)));

  // Into the data folder, even by mistake onto the results file: refused.
  for (const QString& path :
       {storage::resultsFilePath(*state), state->programDataFolder + u"成績.csv"_s,
        state->dataRoot + u"成績.csv"_s}) {
    fakes.dialogs.chosen = platform::Dialogs::SaveChoice{path, 0};
    click("Command7");
    EXPECT_TRUE(fakes.dialogs.messages.back().text.startsWith(u"データフォルダの中には"_s))
        << path.toStdString();
    EXPECT_FALSE(QFile::exists(state->programDataFolder + u"成績.csv"_s));
    EXPECT_FALSE(QFile::exists(state->dataRoot + u"成績.csv"_s));
  }
  EXPECT_EQ(fileBytes(), results);

  // A folder that does not exist: the failure is shown.
  fakes.dialogs.chosen = platform::Dialogs::SaveChoice{out.filePath(u"none/a.csv"_s), 0};
  click("Command7");
  EXPECT_EQ(fakes.dialogs.messages.back().kind, u"warning"_s);
  EXPECT_TRUE(fakes.dialogs.messages.back().text.contains(u"書き出せませんでした"_s));
}

TEST_F(RecordsEditor, Screenshot) {
  const QString folder = qEnvironmentVariable("TAVELO_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR is not set";
  }
  // The six weeks of drills of the demo installation that tavelo-make-demo makes.
  writeDemoHistory();
  open();
  doubleClick(6);
  QApplication::processEvents();
  ASSERT_TRUE(editor->grab().save(QDir(folder).filePath(u"screenshot-records.png"_s)));
}

}  // namespace
}  // namespace tavelo
