/*
 * Lists every results record, lets the teacher change one record's student and time or erase it,
 * and exports all records as CSV. records_ holds the file's records in file order. listed_ holds
 * the 1-based record numbers of the listed lines, searched as ascending, and lineAt turns a row
 * into text on demand. Each read or rewrite of the file may run events while it waits for a lock,
 * so every step that follows one checks through a QPointer that the screen still exists. A
 * double-click rereads the file and opens the panel only when the record still matches the listed
 * line. A change rebuilds the list, while an erase patches it when nothing else has changed.
 */
#include "maintenance/frm_data.h"

#include "core/catalogue.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "core/widgets/lines_view.h"
#include "maintenance/record_lines.h"
#include "maintenance/results_csv.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/services.h"
#include "storage/results_edit.h"
#include "storage/roster.h"
#include "storage/text_items.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>

#include <algorithm>

namespace tavelo {

namespace {

// The time is in seconds: 6000 is the bar's maximum, and a longer time shows only in the text box.
constexpr int kLongestTime = 6000;  // the time scroll bar's end

}  // namespace

FrmData::FrmData(SharedState& state, platform::Services& services, Navigator& navigator,
                 QWidget* parent)
    : EditorWindow(state, navigator, parent, QStringLiteral("FrmData"),
                   QStringLiteral("成績データの変更と消去"), QStringLiteral("Label10")),
      state_(state),
      services_(services),
      style_(style()) {
  // The label helper takes a rectangle already in pixels; the button helper converts design
  // coordinates itself.
  const auto label = [this](QWidget* parent, const char* name, const QString& text,
                            const QRect& geometry, const QFont& font) {
    return addLabel(parent, QString::fromLatin1(name), text, geometry, font);
  };
  const auto button = [this](QWidget* parent, const char* name, const QString& caption,
                             const QRect& designGeometry) {
    return addButton(parent, QString::fromLatin1(name), caption,
                     style_.pixelRect(designGeometry.x(), designGeometry.y(),
                                      designGeometry.width(), designGeometry.height()),
                     style_.gothic(12, true));
  };

  list1_ = new LinesView(this, QStringLiteral("List1"), style_.pixelRect(12, 12, 680, 700),
                         style_.list(10));
  list1_->setTextElideMode(Qt::ElideNone);
  list1_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click, or a selection the program makes, closes the panel; a double-click (whose
  // first click closes it) opens it again for the chosen line.
  connect(list1_, &QAbstractItemView::clicked, this, [this] { List1_Click(); });
  // A selection the program makes also closes the panel, so select() never leaves a stale panel
  // open.
  connect(list1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { List1_Click(); });
  connect(list1_, &QAbstractItemView::doubleClicked, this, [this] { List1_DblClick(); });
  label(this, "Label7", QStringLiteral("ダブルクリックすると変更、消去できます"),
        style_.pixelRect(16, 718, 600, 26), style_.gothic(12, true));

  // The edit panel, hidden until a double-click.
  panel_ =
      addPanel(this, QStringLiteral("Frame1"), style_.pixelRect(704, 12, 308, 520), QFrame::Box);
  fillBackground(panel_, lightYellow());
  label(panel_, "Label1", QStringLiteral("記録番号"), style_.pixelRect(12, 10, 90, 26),
        style_.gothic(11));
  number_ =
      label(panel_, "Label2", {}, style_.pixelRect(110, 10, 180, 26), style_.gothic(12, true));
  level_ = label(panel_, "Label3", {}, style_.pixelRect(12, 44, 140, 26), style_.gothic(12, true));
  date_ = label(panel_, "Label4", {}, style_.pixelRect(150, 44, 150, 26), style_.gothic(11));
  label(panel_, "Label8", QStringLiteral("生徒"), style_.pixelRect(12, 84, 90, 22),
        style_.gothic(11));
  combo1_ = new QComboBox(panel_);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setGeometry(style_.pixelRect(12, 108, 284, 30));
  combo1_->setFont(style_.gothic(11));
  combo1_->setEditable(true);
  // Typed text is not added to the list; chooserStudent parses whatever text the box holds.
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->setMaxVisibleItems(20);
  // The whole roster: a model of plain text lines fills in one go.
  combo1_->setModel(new QStringListModel(combo1_));
  // Choosing an item only updates the grade label; the record changes only through Command2.
  connect(combo1_, &QComboBox::activated, this, [this] { Combo1_Click(); });
  grade_ = label(panel_, "Label5", {}, style_.pixelRect(12, 142, 140, 26), style_.gothic(11));
  label(panel_, "Label9", QStringLiteral("時間"), style_.pixelRect(12, 182, 90, 22),
        style_.gothic(11));
  text1_ = new QLineEdit(panel_);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setGeometry(style_.pixelRect(12, 206, 120, 32));
  text1_->setFont(style_.gothic(14, true));
  text1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label(panel_, "Label6", QStringLiteral("秒"), style_.pixelRect(138, 210, 30, 26),
        style_.gothic(12));
  vscroll1_ = new QScrollBar(Qt::Vertical, panel_);
  vscroll1_->setObjectName(QStringLiteral("VScroll1"));
  vscroll1_->setGeometry(style_.pixelRect(172, 182, 22, 150));
  // Steps of 1 second and pages of 10 seconds.
  vscroll1_->setRange(0, kLongestTime);
  vscroll1_->setSingleStep(1);
  vscroll1_->setPageStep(10);
  connect(vscroll1_, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  command2_ = button(panel_, "Command2", QStringLiteral("変更して記録"), QRect(12, 352, 284, 44));
  connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
  command3_ = button(panel_, "Command3", QStringLiteral("消去"), QRect(12, 406, 284, 44));
  connect(command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
  QPushButton* cancel =
      button(panel_, "Command6", QStringLiteral("キャンセル"), QRect(12, 460, 284, 44));
  connect(cancel, &QPushButton::clicked, this, [this] { Command6_Click(); });
  // These stay disabled until a double-click opens a record.
  command2_->setEnabled(false);
  command3_->setEnabled(false);
  panel_->hide();

  QPushButton* back = button(this, "Command4", QStringLiteral("戻る"), QRect(908, 700, 104, 48));
  connect(back, &QPushButton::clicked, this, [this] { Command4_Click(); });

  QPushButton* exportCsv =
      button(this, "Command7", QStringLiteral("CSVに書き出す"), QRect(704, 700, 196, 48));
  connect(exportCsv, &QPushButton::clicked, this, [this] { Command7_Click(); });
}

FrmData::~FrmData() = default;

void FrmData::activate() {
  // If the list cannot be built the screen leaves, but only if it still exists after the dialogs.
  const QPointer<FrmData> self(this);
  if (!buildList() && self) leave();
}

bool FrmData::buildList() {
  const QPointer<FrmData> self(this);
  // The roster as it is now, for the names, grades and the chooser.
  // Lines the loader leaves out were reported when the student chose a name.
  if (auto roster = storage::loadRoster(state_, services_.clock.now().date()); !roster) {
    warn(roster.error().message + QStringLiteral("\n\n名前を表示できません。"));
    if (!self) return false;
  }
  {
    // The blocker keeps the refill from firing signals, and the typed text is put back after the
    // model is replaced.
    const QSignalBlocker block(combo1_);
    const QString text = combo1_->currentText();
    static_cast<QStringListModel*>(combo1_->model())
        ->setStringList(maintenance::chooserItems(state_));
    combo1_->setEditText(text);
  }

  // Reading may wait for another computer's lock, letting events run.
  auto records = storage::readAllRecords(state_, services_);
  if (!self) return false;
  if (!records) {
    warn(records.error().message + QStringLiteral("\n\n成績データを表示できません。"));
    return false;
  }
  showRecords(std::move(*records));
  return true;
}

void FrmData::showRecords(std::vector<storage::ResultRecord> records) {
  // The number width depends on the record count; lineAt uses it to pad record numbers.
  records_ = std::move(records);
  listed_ = maintenance::listedRecords(records_);
  numberWidth_ = maintenance::recordNumberWidth(static_cast<qint64>(records_.size()));
  // Only the line count is set here; the text of each line is produced by lineAt when it is
  // needed.
  list1_->lines().setLines(static_cast<int>(listed_.size()),
                           [this](int row) { return lineAt(row); });
}

bool FrmData::removeErased(qint64 number, int row) {
  const QPointer<FrmData> self(this);
  auto now = storage::readAllRecords(state_, services_);
  if (!self) return false;
  if (!now) {
    warn(now.error().message + QStringLiteral("\n\n成績データを表示できません。"));
    return false;
  }
  // number is 1-based, so the erased record is at index number - 1.
  const auto erased = static_cast<std::ptrdiff_t>(number - 1);
  // The list is patched only if the file now equals the old records minus exactly that one and the
  // number width is unchanged; otherwise everything is relisted.
  const bool onlyThatOne =
      row >= 0 && now->size() + 1 == records_.size() &&
      std::equal(now->begin(), now->begin() + erased, records_.begin()) &&
      std::equal(now->begin() + erased, now->end(), records_.begin() + erased + 1) &&
      maintenance::recordNumberWidth(static_cast<qint64>(now->size())) == numberWidth_;
  if (!onlyThatOne) {
    showRecords(std::move(*now));
    return true;
  }
  records_ = std::move(*now);
  listed_.erase(listed_.begin() + row);
  // Every later line's record number moves down by one, keeping listed_ in step with records_.
  for (auto it = listed_.begin() + row; it != listed_.end(); ++it) --*it;
  list1_->lines().removeLine(row, [this](int r) { return lineAt(r); });
  return true;
}

QString FrmData::lineAt(int row) const {
  const qint64 number = listed_[static_cast<std::size_t>(row)];
  return maintenance::recordLine(state_, number, records_[static_cast<std::size_t>(number - 1)],
                                 numberWidth_);
}

int FrmData::rowOf(qint64 number) const {
  // Returns -1 when the record is not listed.
  const auto it = std::lower_bound(listed_.begin(), listed_.end(), number);
  return it != listed_.end() && *it == number ? static_cast<int>(it - listed_.begin()) : -1;
}

void FrmData::select(int row) {
  // An out-of-range row, for example -1 from rowOf, clears the selection.
  if (row < 0 || row >= list1_->count()) {
    list1_->setCurrentRow(-1);
    List1_Click();
    return;
  }
  list1_->setCurrentRow(row);
  list1_->scrollToRow(row);
  List1_Click();
}

void FrmData::warn(const QString& text) {
  services_.dialogs.warning(this, QStringLiteral("注意"), text);
}

void FrmData::List1_Click() {
  panel_->hide();
}

void FrmData::List1_DblClick() {
  // A row beyond listed_ can be reached when the view's count and listed_ differ, so it is
  // checked.
  const int row = list1_->currentRow();
  if (row < 0 || row >= static_cast<int>(listed_.size())) return;
  const qint64 number = listed_[static_cast<std::size_t>(row)];
  // The listed copy is encoded so it can be compared byte for byte with the file's current record.
  const QByteArray listed = storage::encodeRecord(records_[static_cast<std::size_t>(number - 1)]);

  // The record as the file holds it now.
  const QPointer<FrmData> self(this);
  auto records = storage::readAllRecords(state_, services_);
  if (!self) return;
  if (!records) {
    warn(records.error().message);
    return;
  }
  // The file now has fewer records than this number, so the list is rebuilt.
  if (number < 1 || number > static_cast<qint64>(records->size())) {
    warn(QStringLiteral("この記録はもうありません。一覧を読み直します。"));
    if (self) buildList();
    return;
  }
  // Another computer may have erased an earlier record since the list was built: the
  // number then names a neighbour, which must not be opened (nor changed or erased) in
  // the line's place.
  if (storage::encodeRecord((*records)[static_cast<std::size_t>(number - 1)]) != listed) {
    warn(
        QStringLiteral("この記録はほかのコンピュータで変更または消去されました。"
                       "一覧を読み直します。"));
    if (self) buildList();
    return;
  }
  // The panel works on the file's current version of the record.
  current_ = number;
  shown_ = (*records)[static_cast<std::size_t>(number - 1)];
  command2_->setEnabled(true);
  command3_->setEnabled(true);

  number_->setText(QString::number(number));
  level_->setText(QString::number(shown_.level) + QStringLiteral("ﾚﾍﾞﾙ"));
  date_->setText(storage::showableDate(shown_)
                     ? platform::shortDateText(platform::dateFromSerial(shown_.date))
                     : QString());
  grade_->setText(maintenance::studentGradeLabel(state_, shown_.student));
  // The full time goes into the box, even beyond the bar's range.
  text1_->setText(QString::number(shown_.drillTime));
  {
    // The bar only reaches 6000: a longer time (99999 for a timed-out drill) puts it at its
    // end and stays whole in the time box.
    const QSignalBlocker block(vscroll1_);
    vscroll1_->setValue(std::clamp(shown_.drillTime, 0, kLongestTime));
  }
  combo1_->setEditText(maintenance::chooserText(state_, shown_.student));
  panel_->show();
  panel_->raise();
}

void FrmData::Combo1_Click() {
  // When the text holds no student, the grade label is cleared.
  const std::optional<int> student = maintenance::chooserStudent(combo1_->currentText());
  grade_->setText(student ? maintenance::studentGradeLabel(state_, *student) : QString());
}

void FrmData::VScroll1_Change() {
  // Moving the bar writes the box; typing in the box does not move the bar.
  text1_->setText(QString::number(vscroll1_->value()));
}

void FrmData::Command2_Click() {
  // current_ stays 0 until a record has been opened.
  if (current_ < 1) return;
  const std::optional<int> student = maintenance::chooserStudent(combo1_->currentText());
  if (!student) {
    warn(
        QStringLiteral("生徒は「番号 /  名前」の形で選んで下さい（「/」がありません）。\n"
                       "記録は変更していません。"));
    return;
  }
  if (!validStudent(*student)) {
    warn(QStringLiteral("生徒の番号は 0 から %1 までです。\n記録は変更していません。")
             .arg(kMaxStudent));
    return;
  }
  // The time comes from the box, so a typed value above 6000 is kept.
  const int time = storage::itemToInt(text1_->text());
  // Waiting for another computer's lock lets events run: the screen may be closed and
  // deleted meanwhile, so the change works on copies of what the panel shows. The record
  // is then changed or not, as the file holds it, and the screen is left alone.
  const QPointer<FrmData> self(this);
  const qint64 number = current_;
  const storage::ResultRecord shown = shown_;
  const Status failure =
      storage::changeRecord(state_, services_, number, shown, static_cast<qint16>(*student), time);
  if (!self) return;
  if (failure) {
    rewriteFailed(failure->message);
    return;
  }
  // After a successful change, the changed record's line is selected, which also closes the panel.
  if (buildList()) select(rowOf(current_));
}

void FrmData::Command3_Click() {
  if (current_ < 1) return;
  const QPointer<FrmData> self(this);
  // The dialog runs its own event loop, hence the check that follows.
  if (!services_.dialogs.askOkCancel(this, QStringLiteral("注意"),
                                     QStringLiteral("本当に消去しますか"))) {
    return;
  }
  if (!self) return;
  // The row is taken before the erase, while the record is still listed.
  const int row = rowOf(current_);
  // As for a change: copies, and the screen may be gone once the lock was taken.
  const qint64 number = current_;
  const storage::ResultRecord shown = shown_;
  const Status failure = storage::eraseRecord(state_, services_, number, shown);
  if (!self) return;
  if (failure) {
    rewriteFailed(failure->message);
    return;
  }
  // The line that now stands where the erased one stood, or the new last line.
  if (removeErased(number, row)) select(std::min(row, list1_->count() - 1));
}

// After a failed rewrite the list is rebuilt from the file, so it shows what the file really
// holds.
void FrmData::rewriteFailed(const QString& message) {
  // The message runs its own event loop: the screen may be gone when it closes.
  const QPointer<FrmData> self(this);
  warn(message);
  if (!self) return;
  buildList();
  if (self) List1_Click();
}

void FrmData::Command6_Click() {
  panel_->hide();
}

void FrmData::Command4_Click() {
  leave();
}

void FrmData::Command7_Click() {
  const QString title = QStringLiteral("CSVに書き出す");
  const QStringList kinds{QStringLiteral("CSV UTF-8 (*.csv)"),
                          QStringLiteral("CSV Shift-JIS 古い表計算ソフト用 (*.csv)")};
  const QString suggested =
      QDir(QDir::homePath())
          .filePath(QStringLiteral("成績一覧_%1.csv")
                        .arg(services_.clock.now().toString(QStringLiteral("yyyyMMdd"))));
  const auto choice = services_.dialogs.chooseSaveFile(this, title, suggested, kinds);
  if (!choice) return;
  QString path = choice->path;
  // ".csv" is added when the chosen name has no suffix.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  // The export never touches the installation's data: a slip in the dialog could otherwise
  // replace the results file itself.
  const QString folder = QFileInfo(path).absoluteDir().canonicalPath();
  // canonicalPath is empty when a path does not exist, which skips the check. With a data root of
  // /srv/d, /srv/d/sub is refused but /srv/dx is allowed, because of the '/'.
  const QString dataRoot = QDir(state_.dataRoot).canonicalPath();
  if (!dataRoot.isEmpty() && (folder == dataRoot || folder.startsWith(dataRoot + u'/'))) {
    warn(QStringLiteral("データフォルダの中には書き出せません。別の場所を選んで下さい。\n%1")
             .arg(path));
    return;
  }
  auto records = storage::readAllRecords(state_, services_);
  if (!records) {
    warn(records.error().message);
    return;
  }
  // The first line is a header, so the number of records written is lines.size() - 1.
  const QStringList lines = maintenance::resultsCsvLines(state_, *records);
  // Filter 1 is the second entry of kinds, the Shift-JIS one.
  const auto encoding = choice->filter == 1 ? maintenance::CsvEncoding::CodePage932
                                            : maintenance::CsvEncoding::Utf8WithBom;
  if (Status failure =
          maintenance::writeWholeFile(path, maintenance::resultsCsvBytes(lines, encoding))) {
    warn(failure->message);
    return;
  }
  services_.dialogs.information(
      this, title,
      QStringLiteral("%1 件の記録を書き出しました。\n%2").arg(lines.size() - 1).arg(path));
}

}  // namespace tavelo
