/*
 * Runs the roster-and-settings screen: a sortable table of pupils built from the roster loaded
 * into the shared state, a pupil panel filled from the table's current row, and a settings panel
 * filled from the shared state. Pupil changes from the panel, from "mark as left" and from a CSV
 * import are each written with storage::writeRosterPupils, and after a successful write showRoster
 * reads the whole table again. Settings changes are all checked with settingRefusal before any is
 * written with changeSetting. activate fills both panels and leaves the screen when the roster
 * cannot be read.
 */
#include "maintenance/frm_roster.h"

#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "maintenance/admin_command.h"
#include "maintenance/classroom_settings.h"
#include "maintenance/roster_csv.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "storage/file_names.h"
#include "storage/roster.h"
#include "storage/roster_write.h"
#include "storage/settings_files.h"
#include "storage/text_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <array>

namespace tavelo {

namespace {

// Column indexes of model_; kColumns is their count and sizes the model.
enum Column { kNumber, kName, kGrade, kStatus, kColumns };

// The statuses a teacher chooses from; the number is the roster's status.
const std::array<std::pair<int, const char*>, 3> kStatuses{{
    {0, "0 一覧に出す"},
    {2, "2 設定で一覧に出す"},
    {storage::kStatusLeft, "1 やめた（一覧に出さない）"},
}};

// The value is stored as an int in DisplayRole, so the view sorts numerically: 10 comes after 9,
// not after 1. It is read-only because changes reach the roster only through the writer.
QStandardItem* numberItem(int value) {
  auto* item = new QStandardItem;
  item->setData(value, Qt::DisplayRole);  // sorts as a number
  item->setEditable(false);
  return item;
}

// Read-only as well: table cells are never a way to edit the roster.
QStandardItem* textItem(const QString& text) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  return item;
}

}  // namespace

FrmRoster::FrmRoster(SharedState& state, platform::Services& services, Navigator& navigator,
                     QWidget* parent)
    : EditorWindow(state, navigator, parent, QStringLiteral("FrmRoster"),
                   QStringLiteral("名簿と設定"), QStringLiteral("Label10")),
      state_(state),
      services_(services) {
  const ScreenStyle& s = style();
  // The helpers turn design coordinates into pixels through the screen style, so every control
  // scales with it. Labels and fields use gothic 11 and buttons use bold gothic 11.
  const auto label = [&](QWidget* parent, const char* name, const QString& text, int x, int y,
                         int w) {
    return addLabel(parent, QString::fromLatin1(name), text, s.pixelRect(x, y, w, 26),
                    s.gothic(11));
  };
  const auto button = [&](QWidget* parent, const char* name, const QString& caption, int x, int y,
                          int w) {
    return addButton(parent, QString::fromLatin1(name), caption, s.pixelRect(x, y, w, 40),
                     s.gothic(11, true));
  };
  const auto edit = [&](QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(s.pixelRect(x, y, w, 30));
    e->setFont(s.gothic(11));
    return e;
  };
  const auto combo = [&](QWidget* parent, const char* name, int x, int y, int w) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(s.pixelRect(x, y, w, 30));
    c->setFont(s.gothic(11));
    return c;
  };

  // No rows yet: showRoster fills the model. The screen owns it as its parent.
  model_ = new QStandardItemModel(0, kColumns, this);
  model_->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("名前"),
                                     QStringLiteral("学年"), QStringLiteral("状態")});
  grid1_ = new QTableView(this);
  grid1_->setObjectName(QStringLiteral("Grid1"));
  grid1_->setModel(model_);
  grid1_->setGeometry(s.pixelRect(12, 12, 560, 744));
  grid1_->setFont(s.gothic(11));
  grid1_->setSortingEnabled(true);
  // Initial order is by number, ascending. showRoster later sorts again by whatever column and
  // order the header shows.
  grid1_->sortByColumn(kNumber, Qt::AscendingOrder);
  grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid1_->verticalHeader()->hide();
  grid1_->horizontalHeader()->setStretchLastSection(true);
  // Column widths are design widths turned into pixels. The status column stretches over the rest.
  grid1_->setColumnWidth(kNumber, s.pixelRect(0, 0, 70, 1).width());
  grid1_->setColumnWidth(kName, s.pixelRect(0, 0, 240, 1).width());
  grid1_->setColumnWidth(kGrade, s.pixelRect(0, 0, 70, 1).width());
  // currentRowChanged fires for keyboard moves as well as clicks, so arrow keys also fill the
  // fields.
  connect(grid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { Grid1_Click(); });

  // The pupil: number, name, grade, status.
  QFrame* pupil =
      addPanel(this, QStringLiteral("Frame1"), s.pixelRect(584, 12, 428, 250), QFrame::Box);
  fillBackground(pupil, lightYellow());
  label(pupil, "Label1", QStringLiteral("番号"), 12, 12, 80);
  text1_ = edit(pupil, "Text1", 100, 10, 100);
  label(pupil, "Label2", QStringLiteral("名前"), 12, 50, 80);
  text2_ = edit(pupil, "Text2", 100, 48, 310);
  label(pupil, "Label3", QStringLiteral("学年"), 12, 88, 80);
  combo1_ = combo(pupil, "Combo1", 100, 86, 120);
  combo1_->addItems(maintenance::gradeCodes());
  // writePupil passes the typed text to baseYearOfGrade, which takes either a grade code or a
  // four-digit year.
  combo1_->setEditable(true);  // a four-digit base year may be typed
  label(pupil, "Label4", QStringLiteral("状態"), 12, 126, 80);
  combo2_ = combo(pupil, "Combo2", 100, 124, 310);
  // Each item's data is the status number. Command1 reads it back with currentData, and
  // Grid1_Click finds it with findData.
  for (const auto& [status, text] : kStatuses) combo2_->addItem(QString::fromUtf8(text), status);
  QPushButton* write = button(pupil, "Command1", QStringLiteral("追加・変更を記録"), 12, 190, 196);
  connect(write, &QPushButton::clicked, this, [this] { Command1_Click(); });
  QPushButton* left = button(pupil, "Command2", QStringLiteral("やめた人にする"), 216, 190, 196);
  connect(left, &QPushButton::clicked, this, [this] { Command2_Click(); });

  QPushButton* import = button(this, "Command3", QStringLiteral("CSVから取り込む"), 584, 272, 210);
  connect(import, &QPushButton::clicked, this, [this] { Command3_Click(); });
  QPushButton* exportCsv = button(this, "Command5", QStringLiteral("CSVに書き出す"), 802, 272, 210);
  connect(exportCsv, &QPushButton::clicked, this, [this] { Command5_Click(); });

  // The classroom's settings.
  QFrame* settings =
      addPanel(this, QStringLiteral("Frame2"), s.pixelRect(584, 326, 428, 360), QFrame::Box);
  fillBackground(settings, lightYellow());
  label(settings, "Label5", QStringLiteral("データ変更パスワード"), 12, 12, 200);
  text3_ = edit(settings, "Text3", 220, 10, 190);
  label(settings, "Label6", QStringLiteral("教室コード（5 文字）"), 12, 50, 200);
  text4_ = edit(settings, "Text4", 220, 48, 190);
  label(settings, "Label7", QStringLiteral("教室名"), 12, 88, 200);
  text5_ = edit(settings, "Text5", 220, 86, 190);
  label(settings, "Label8", QStringLiteral("学年の始まる月"), 12, 126, 200);
  combo3_ = combo(settings, "Combo3", 220, 124, 80);
  // The months are plain text 1 to 12, because showSettings selects one by the text of
  // schoolYearStartMonth.
  for (int month = 1; month <= 12; ++month) combo3_->addItem(QString::number(month));
  check1_ = new QCheckBox(QStringLiteral("状態 2 の人を名前の一覧に出す"), settings);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setGeometry(s.pixelRect(12, 166, 400, 30));
  check1_->setFont(s.gothic(11));
  check2_ = new QCheckBox(storage::hideNamesSetting(), settings);
  check2_->setObjectName(QStringLiteral("Check2"));
  check2_->setGeometry(s.pixelRect(12, 202, 400, 30));
  check2_->setFont(s.gothic(11));
  label(settings, "Label9", QStringLiteral("（先生には名前が見えます）"), 40, 234, 360);
  QPushButton* save = button(settings, "Command6", QStringLiteral("設定を記録"), 12, 306, 196);
  connect(save, &QPushButton::clicked, this, [this] { Command6_Click(); });

  QPushButton* back = button(this, "Command4", QStringLiteral("戻る"), 908, 712, 104);
  connect(back, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

FrmRoster::~FrmRoster() = default;

// Settings are shown first, so they appear even when the roster fails. showRoster may show a
// warning dialog. If the screen is deleted while that dialog is open, self becomes null and leave
// is skipped.
void FrmRoster::activate() {
  showSettings();
  const QPointer<FrmRoster> self(this);
  if (!showRoster() && self) leave();
}

QDate FrmRoster::today() const {
  return services_.clock.now().date();
}

// The school year that grades are counted in, from today's date and the start month stored in the
// shared state.
int FrmRoster::schoolYear() const {
  return storage::schoolYearOf(today(), state_.schoolYearStartMonth.toInt());
}

bool FrmRoster::showRoster() {
  // Into the program's tables too, so that the hub shows the roster as it is now.
  if (auto loaded = storage::loadRoster(state_, today()); !loaded) {
    // The table is left as it was. activate leaves the screen on this false, and writePupil and
    // Command3 ignore it.
    warn(loaded.error().message + QStringLiteral("\n\n名簿を表示できません。"));
    return false;
  }
  const int year = schoolYear();
  // Every row is removed and then rebuilt from state_.rosterSource, which loadRoster has just
  // refreshed. Each grade text is worked out from the pupil's base year and the current school
  // year.
  model_->removeRows(0, model_->rowCount());
  for (const RosterEntry& entry : state_.rosterSource.entries) {
    model_->appendRow({numberItem(entry.number), textItem(storage::trimBlanks(entry.name)),
                       textItem(maintenance::classListGrade(entry.baseYear, year)),
                       numberItem(entry.status)});
  }
  // Sorts again by the section and order the teacher last chose, so rows appended at the end do
  // not stay unsorted.
  grid1_->sortByColumn(grid1_->horizontalHeader()->sortIndicatorSection(),
                       grid1_->horizontalHeader()->sortIndicatorOrder());
  return true;
}

void FrmRoster::showSettings() {
  text3_->setText(maintenance::settingValue(state_, QStringLiteral("password")));
  text4_->setText(state_.siteCode);
  text5_->setText(state_.siteName);
  combo3_->setCurrentText(state_.schoolYearStartMonth.text());
  // The box is ticked only when the stored text is exactly "1".
  check1_->setChecked(state_.rosterStatus2Listed.text() == u'1');
  check2_->setChecked(state_.hideOtherNames);
}

void FrmRoster::Grid1_Click() {
  // No proxy model is used, so sorting reorders model_'s own rows and the view's row number
  // indexes model_ directly. Without a current index the row is -1.
  const int row = grid1_->currentIndex().row();
  if (row < 0) return;
  text1_->setText(model_->item(row, kNumber)->text());
  text2_->setText(model_->item(row, kName)->text());
  // The displayed grade goes into the editable combo as text. writePupil converts it back to a
  // base year.
  combo1_->setCurrentText(model_->item(row, kGrade)->text());
  const int status = model_->item(row, kStatus)->data(Qt::DisplayRole).toInt();
  const int index = combo2_->findData(status);
  if (index >= 0) {
    combo2_->setCurrentIndex(index);
  } else {
    // A status that only other programs give: kept as it is.
    combo2_->addItem(QString::number(status), status);
    // The added entry stays in the combo, so later rows with the same status find it.
    combo2_->setCurrentIndex(combo2_->count() - 1);
  }
}

void FrmRoster::writePupil(int number, const QString& name, const QString& grade, int status) {
  // An unknown grade text gets a warning and nothing is written.
  const std::optional<int> baseYear = maintenance::baseYearOfGrade(grade, schoolYear());
  if (!baseYear) {
    warn(QStringLiteral("学年「%1」は学年（小1 など）でも 4 桁の年でもありません。").arg(grade));
    return;
  }
  // A single pupil is written. The writer decides whether this adds a new number or changes an
  // existing one. On failure the table stays as it was.
  auto written = storage::writeRosterPupils(state_.dataRoot, {{number, *baseYear, name, status}},
                                            services_.clock.now());
  if (!written) {
    warn(written.error().message);
    return;
  }
  showRoster();
}

void FrmRoster::Command1_Click() {
  // The number must be a whole number. The name is trimmed, and the status comes from the selected
  // combo entry's data.
  const std::optional<int> number = storage::wholeNumber(text1_->text());
  if (!number) {
    warn(QStringLiteral("番号「%1」は整数ではありません。").arg(text1_->text()));
    return;
  }
  writePupil(*number, text2_->text().trimmed(), combo1_->currentText(),
             combo2_->currentData().toInt());
}

void FrmRoster::Command2_Click() {
  // Acts on the table's current row, not on the fields. Anything typed into the panel is ignored,
  // and the row's number, name and displayed grade are written with the left status.
  const int row = grid1_->currentIndex().row();
  if (row < 0) {
    warn(QStringLiteral("表で、やめた人を選んでください。"));
    return;
  }
  const QString name = model_->item(row, kName)->text();
  if (!services_.dialogs.askYesNo(
          this, windowTitle(),
          QStringLiteral("%1 を、やめた人（状態 "
                         "%2）にしますか？\n名簿から消さないので、成績の名前は残ります。")
              .arg(name)
              .arg(storage::kStatusLeft))) {
    return;
  }
  writePupil(model_->item(row, kNumber)->data(Qt::DisplayRole).toInt(), name,
             model_->item(row, kGrade)->text(), storage::kStatusLeft);
}

void FrmRoster::Command3_Click() {
  const auto path = services_.dialogs.chooseOpenFile(
      this, QStringLiteral("名簿にする CSV"),
      {QStringLiteral("CSV (*.csv)"), QStringLiteral("すべてのファイル (*)")});
  // The dialog returns nothing when it is cancelled.
  if (!path) return;
  // The import is planned against the current state and today's date, and nothing is written
  // before the teacher confirms.
  auto plan = maintenance::planClassListImport(state_, *path, today());
  if (!plan) {
    // Every bad line is named; a message box shows the first ones.
    constexpr qsizetype kLines = 24;
    QStringList lines = plan.error().message.split(u'\n');
    // Example: 30 error lines keep the first 24 and add "…ほかに 6 行".
    if (lines.size() > kLines) {
      const qsizetype more = lines.size() - kLines;
      lines.resize(kLines);
      lines.append(QStringLiteral("…ほかに %1 行").arg(more));
    }
    warn(QStringLiteral("この CSV は取り込めません。\n") + lines.join(u'\n'));
    return;
  }
  // A few lines of each kind of change: the message must fit on the screen.
  constexpr qsizetype kShown = 8;
  // A file that changes nothing gets only the preview, with no question and no write.
  if (plan->changes.empty()) {
    tell(plan->preview(kShown) + QStringLiteral("\n名簿は変わりません。"));
    return;
  }
  if (!services_.dialogs.askOkCancel(
          this, windowTitle(),
          plan->preview(kShown) + QStringLiteral("\n名簿に書き込みますか？"))) {
    return;
  }
  // Every planned change goes to the writer in one call. If the teacher cancels the question,
  // nothing is written.
  auto written = storage::writeRosterPupils(state_.dataRoot, plan->changes, services_.clock.now());
  if (!written) {
    warn(written.error().message);
    return;
  }
  showRoster();
}

void FrmRoster::Command5_Click() {
  const QStringList filters{QStringLiteral("CSV UTF-8 (*.csv)"),
                            QStringLiteral("CSV Shift-JIS (*.csv)")};
  const auto choice =
      services_.dialogs.chooseSaveFile(this, QStringLiteral("名簿を CSV に書き出す"),
                                       QDir::home().filePath(QStringLiteral("名簿.csv")), filters);
  if (!choice) return;
  // The filter index is a flag: index 1 is the Shift-JIS filter and index 0 is UTF-8. On success
  // the count is the number of pupils exported.
  auto count = maintenance::exportRoster(state_, choice->path, choice->filter == 1, today());
  if (!count) {
    warn(count.error().message);
    return;
  }
  tell(QStringLiteral("%1 人を書き出しました。\n%2").arg(*count).arg(choice->path));
}

void FrmRoster::Command6_Click() {
  // Keys are checked and written in this order. The checkboxes map to "1" and "0".
  const std::array<std::pair<QString, QString>, 6> values{{
      {QStringLiteral("password"), text3_->text()},
      {QStringLiteral("site-code"), text4_->text()},
      {QStringLiteral("site-name"), text5_->text()},
      {QStringLiteral("start-month"), combo3_->currentText()},
      {QStringLiteral("status2-listed"),
       check1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("hide-names"),
       check2_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
  }};
  // Every value is looked at before any is written.
  for (const auto& [key, value] : values) {
    // Values equal to the stored ones are skipped in both passes, so an unchanged setting is never
    // refused or rewritten.
    if (value == maintenance::settingValue(state_, key)) continue;
    if (QString refusal = maintenance::settingRefusal(state_, key, value); !refusal.isEmpty()) {
      warn(refusal + QStringLiteral("\n何も書き換えていません。"));
      return;
    }
  }
  for (const auto& [key, value] : values) {
    // A failure stops the loop. Keys before it are already written, so showSettings shows the
    // settings as they now stand.
    if (value == maintenance::settingValue(state_, key)) continue;
    auto changed = maintenance::changeSetting(state_, key, value, services_.clock.now());
    if (!changed) {
      warn(changed.error().message);
      showSettings();
      return;
    }
  }
  showSettings();
  showRoster();  // grades follow the start month
  tell(QStringLiteral("設定を記録しました。"));
}

void FrmRoster::Command4_Click() {
  leave();
}

// Warnings use a fixed title, while tell uses the window title.
void FrmRoster::warn(const QString& text) {
  services_.dialogs.warning(this, QStringLiteral("注意"), text);
}

void FrmRoster::tell(const QString& text) {
  services_.dialogs.information(this, windowTitle(), text);
}

}  // namespace tavelo
