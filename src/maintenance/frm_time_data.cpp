/*
 * Edits the grading criteria, one grid row per level, loaded from the criteria file in the program
 * data folder. Column 0 holds the level number and columns 1 to kColumns-1 hold the criteria.
 * Levels are counted from 1 in row_, rowSel_ and the cell helpers, so the grid itself is indexed
 * with row-1. One line edit lies over the current cell. Its key presses pass through eventFilter
 * to Gridinputtext_KeyDown, which moves or copies and then reloads the editor with GridToText転送.
 * Each text change runs TextToGrid転送, which writes the text back into the cell, colours the cell
 * and sets dirty_. Two lists show the result-time distribution for the current level.
 */
#include "maintenance/frm_time_data.h"

#include "core/catalogue.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "maintenance/criteria_save.h"
#include "maintenance/time_distribution.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/services.h"
#include "storage/criteria.h"
#include "storage/file_names.h"
#include "storage/results_file.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <array>
#include <cmath>

namespace tavelo {

namespace {

// Design height of the form, used to put the key help near the bottom.
constexpr int kFormHeight = 768;
// The grid's design height is header + rows × row height + 4: 22 + 33 × 17 + 4 = 587.
constexpr int kShownRows = 33;
constexpr int kRowHeight = 17;
constexpr int kHeaderHeight = 22;
// Caret position set each time the editor is placed or reloaded.
constexpr int kCaretPosition = 10;
// Background of edited cells. marked tests for this exact colour.
const QColor kEditedCell(255, 255, 0);  // &H0000FFFF

// The help label's text for a grid column: heading, line break, explanation.
QString columnHelp(int column) {
  // Column 0, the level number, and any other column get no help text.
  switch (column) {
    case 1:
      return QStringLiteral(
          "合格基準タイム\n　大部分の人ががんばったら出せそうなタイムにしてください");
    case 2:
      return QStringLiteral("合格最低ラインタイム\n  この５倍が時間切れになります");
    case 3:
      return QStringLiteral("目標ポイント\n　　 目標ポイント");
    case 4:
      return QStringLiteral("目標回数\n　　 目標回数");
    case 5:
      return QStringLiteral(
          "ポイント倍率\n  ポイントを何倍にして加算するか\n"
          "  むずかしいレベルや生徒のいやがるレベルは高くしてください");
    case 6:
      return QStringLiteral("やりすぎ禁止回数\n  何回やったらやりすぎ禁止にするか\n  ");
    case 7:
      return QStringLiteral("やりすぎ禁止ポイント\n  何ポイントとったらやりすぎ禁止にするか\n ");
    case 8:
      return QStringLiteral("合格判定をする日数\n　何日前からのポイントを有効にするか");
    case 9:
      return QStringLiteral("やりすぎ判定をする日数\n　何日前からのポイントを有効にするか");
    default:
      return {};
  }
}

QListWidget* addList(const ScreenStyle& style, QWidget* parent, const char* name,
                     const QRect& geometry) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(geometry);
  list->setFont(style.list(7.5));
  list->setUniformItemSizes(true);
  // No focus, so key presses stay with the grid's editor.
  list->setTextElideMode(Qt::ElideNone);  // long runs of stars scroll instead
  list->setFocusPolicy(Qt::NoFocus);
  return list;
}

// Shows lines in a list, reusing its items so that a refresh after each key stays cheap.
void showLines(QListWidget* list, const QStringList& lines) {
  // A different line count rebuilds the list. The same count only replaces texts, which keeps the
  // scroll position.
  if (list->count() != lines.size()) {
    list->clear();
    list->addItems(lines);
    return;
  }
  for (int i = 0; i < lines.size(); ++i) {
    list->item(i)->setText(lines[i]);
  }
}

}  // namespace

// style_ is bound in the initialiser list, so the button lambda can use it before the body ends.
FrmTimeData::FrmTimeData(SharedState& state, platform::Services& services, Navigator& navigator,
                         QWidget* parent)
    : EditorWindow(state, navigator, parent, QStringLiteral("FrmTimeData"),
                   QStringLiteral("成績の基準となるデータを変更できます"),
                   QStringLiteral("Label8")),
      state_(state),
      style_(style()),
      services_(services) {
  const auto label = [](QWidget* parent, const char* name, const QString& text,
                        const QRect& geometry, const QFont& font) {
    return addLabel(parent, QString::fromLatin1(name), text, geometry, font);
  };
  const auto button = [this](const char* name, const QString& caption, const QRect& geometry) {
    return addButton(picture1_, QString::fromLatin1(name), caption, geometry,
                     style_.gothic(12, true));
  };

  // Covers the whole window and stays hidden until activate.
  picture1_ = addPanel(this, QStringLiteral("Picture1"), rect(), QFrame::NoFrame);
  picture1_->hide();

  label(picture1_, "Label1", QStringLiteral("成績の基準となるデータを変更できます"),
        style_.pixelRect(16, 6, 600, 34), style_.gothic(16, true));

  // Created with no rows; load sets the row count.
  grid_ = new QTableWidget(0, kColumns, picture1_);
  grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
  grid_->setFont(style_.gothic(9));
  grid_->setGeometry(style_.pixelRect(12, 44, 664, kHeaderHeight + kShownRows * kRowHeight + 4));
  // The header row is the grid's fixed row 0; cells change only through the editor.
  QStringList headings{QStringLiteral("レベル")};
  headings += storage::criteriaHeaderTitles();
  grid_->setHorizontalHeaderLabels(headings);
  grid_->horizontalHeader()->setFixedHeight(style_.pixels(kHeaderHeight));
  grid_->horizontalHeader()->setFont(style_.gothic(8));
  grid_->horizontalHeader()->setSectionsClickable(false);
  grid_->horizontalHeader()->setMinimumSectionSize(8);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(style_.pixels(kRowHeight));
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // With no edit triggers, no selection and no focus, cells change only through editor_.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setFocusPolicy(Qt::NoFocus);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // cellClicked gives a 0-based row, so 1 is added to turn it into a level.
  connect(grid_, &QTableWidget::cellClicked, this,
          [this](int r, int c) { MSFlexGrid1_Click(r + 1, c); });
  // The editor follows its cell when the grid scrolls.
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // Skipped when there are no levels, because row_ - 1 would name no row.
    if (levelRows_ > 0)
      editor_->setGeometry(grid_->visualRect(grid_->model()->index(row_ - 1, column_)));
  });

  // A child of the viewport, so visualRect coordinates place it over the cell. The event filter
  // sees keys before the line edit does.
  editor_ = new QLineEdit(grid_->viewport());
  editor_->setObjectName(QStringLiteral("Gridinputtext"));
  editor_->setFont(style_.gothic(9));
  editor_->setFrame(false);
  editor_->hide();
  editor_->installEventFilter(this);
  // Also fires on GridToText転送's setText. That text equals the cell's, so nothing is marked.
  connect(editor_, &QLineEdit::textChanged, this, [this] { TextToGrid転送(); });

  // Design pixels just under the grid.
  const int below = 44 + kHeaderHeight + kShownRows * kRowHeight + 4 + 5;
  // below = 44 + 587 + 5 = 636 design pixels: the grid's top, its height and a 5-pixel gap.
  label(picture1_, "Label2", QStringLiteral("列の説明"), style_.pixelRect(16, below, 120, 22),
        style_.gothic(10, true));
  help_ = label(picture1_, "Label3", QString(), style_.pixelRect(16, below + 22, 660, 62),
                style_.gothic(10));
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label(picture1_, "Label4", QStringLiteral("スペース：セルクリア　　Shift + ↓：セルコピー"),
        style_.pixelRect(16, kFormHeight - 28, 660, 22), style_.gothic(10));

  label(picture1_, "Label5", QStringLiteral("現在までの成績度数分布"),
        style_.pixelRect(688, 12, 324, 26), style_.gothic(12, true));
  label(picture1_, "Label6", QStringLiteral("全成績"), style_.pixelRect(688, 44, 160, 20),
        style_.gothic(10));
  label(picture1_, "Label7", QStringLiteral("最高タイム"), style_.pixelRect(852, 44, 160, 20),
        style_.gothic(10));
  list1_ = addList(style_, picture1_, "List1", style_.pixelRect(688, 66, 160, 600));
  list2_ = addList(style_, picture1_, "List2", style_.pixelRect(852, 66, 160, 600));

  QPushButton* save =
      button("Command3", QStringLiteral("更新記録"), style_.pixelRect(688, 690, 104, 48));
  connect(save, &QPushButton::clicked, this, [this] { Command3_Click(); });
  QPushButton* reload =
      button("Command2", QStringLiteral("元に戻す"), style_.pixelRect(798, 690, 104, 48));
  connect(reload, &QPushButton::clicked, this, [this] { Command2_Click(); });
  QPushButton* back =
      button("Command4", QStringLiteral("戻る"), style_.pixelRect(908, 690, 104, 48));
  connect(back, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

FrmTimeData::~FrmTimeData() = default;

void FrmTimeData::activate() {
  picture1_->show();
  // When loading fails, load has already warned and left the screen.
  if (!load()) {
    return;
  }
  // Starts at level 1, first criterion.
  moveTo(1, 1);
  // Every column a thirteenth of the grid, the level number a little narrower.
  const int width = static_cast<int>(std::lround(grid_->viewport()->width() / double(kColumns)));
  for (int c = 0; c < kColumns; ++c) {
    grid_->setColumnWidth(c, width);
  }
  grid_->setColumnWidth(0, static_cast<int>(std::lround(0.8 * width)));
  placeEditor();
  GridToText転送();
  showDistribution();
}

bool FrmTimeData::load() {
  // Either a read error or more than kMaxLevel rows refuses the file, and in both cases the grid
  // is not touched.
  const QString path = state_.programDataFolder + storage::criteriaFileName();
  auto rows = storage::readCriteriaRows(path);
  QString problem;
  if (!rows) {
    problem = rows.error().message;
  } else if (rows->size() > static_cast<std::size_t>(kMaxLevel)) {
    problem = QStringLiteral("%1\nレベルが %2 行あります。この画面で扱えるのはレベル %3 までです。")
                  .arg(path)
                  .arg(rows->size())
                  .arg(kMaxLevel);
  }
  if (!problem.isEmpty()) {
    // Nothing can be edited or written: back to the hub.
    services_.dialogs.warning(this, QStringLiteral("注意"),
                              problem + QStringLiteral("\n\n基準データを変更できません。"));
    leave();
    return false;
  }
  // A new grid: every mark goes with the old cells.
  grid_->clearContents();
  // Set before the rows are built. Every 1-based helper and guard reads it.
  levelRows_ = static_cast<int>(rows->size());
  grid_->setRowCount(levelRows_);
  for (int r = 1; r <= levelRows_; ++r) {
    const QStringList& items = (*rows)[static_cast<std::size_t>(r - 1)];
    grid_->setItem(r - 1, 0, new QTableWidgetItem(QString::number(r)));
    for (int c = 1; c < kColumns; ++c) {
      // value returns an empty string for a missing field, so short rows get blank cells.
      grid_->setItem(r - 1, c, new QTableWidgetItem(items.value(c - 1)));
    }
  }
  // With no levels the editor is hidden, and both transfer functions return early.
  editor_->setVisible(levelRows_ > 0);
  return true;
}

QString FrmTimeData::cellText(int row, int column) const {
  // Rows are 1-based. A missing item reads as empty.
  const QTableWidgetItem* item = grid_->item(row - 1, column);
  return item != nullptr ? item->text() : QString();
}

bool FrmTimeData::marked(int row, int column) const {
  const QTableWidgetItem* item = grid_->item(row - 1, column);
  // load's clearContents drops the items, so no mark survives a reload.
  return item != nullptr && item->background().color() == kEditedCell &&
         item->background().style() != Qt::NoBrush;
}

void FrmTimeData::setCellText(int row, int column, const QString& text) {
  if (QTableWidgetItem* item = grid_->item(row - 1, column)) {
    item->setText(text);
  }
}

void FrmTimeData::markCell(int row, int column) {
  if (QTableWidgetItem* item = grid_->item(row - 1, column)) {
    item->setBackground(kEditedCell);
  }
}

// Only the criteria columns, in level order, without the level number. This is what
// saveCriteriaRows receives.
std::vector<QStringList> FrmTimeData::gridRows() const {
  std::vector<QStringList> rows;
  for (int r = 1; r <= levelRows_; ++r) {
    QStringList cells;
    for (int c = 1; c < kColumns; ++c) {
      cells.append(cellText(r, c));
    }
    rows.push_back(cells);
  }
  return rows;
}

void FrmTimeData::TextToGrid転送() {
  // Skipped while the screen is leaving or has no levels.
  if (leaving() || levelRows_ == 0) {
    return;
  }
  // The editor is compared with the cell's current text, not the loaded one. Typing a value back
  // to its original text keeps the cell marked and dirty_ set.
  if (editor_->text() != cellText(row_, column_)) {
    markCell(row_, column_);
    dirty_ = true;
  }
  setCellText(row_, column_, editor_->text());
}

void FrmTimeData::GridToText転送() {
  if (levelRows_ == 0) {
    return;
  }
  // No window events run in between: this runs on every key before the key's character
  // goes in, and a key typed meanwhile would be taken first, out of order.
  editor_->setText(cellText(row_, column_));
  editor_->setCursorPosition(kCaretPosition);
}

void FrmTimeData::moveTo(int row, int column) {
  // With zero levels the row becomes 1. The column never goes below 1, so column 0 is never
  // edited. rowSel_ is reset, so a Shift+Down copy starts from the current row.
  row_ = std::clamp(row, 1, std::max(1, levelRows_));
  column_ = std::clamp(column, 1, kColumns - 1);
  rowSel_ = row_;
}

void FrmTimeData::placeEditor() {
  // The help text follows the column even when there are no levels.
  showColumnHelp();
  if (levelRows_ == 0) {
    return;
  }
  const QModelIndex index = grid_->model()->index(row_ - 1, column_);
  // Scrolls first, so visualRect gives the cell's on-screen position.
  grid_->scrollTo(index);
  editor_->setGeometry(grid_->visualRect(index));
  editor_->setFocus();
  editor_->setCursorPosition(kCaretPosition);
}

void FrmTimeData::showColumnHelp() {
  help_->setText(columnHelp(column_));
}

void FrmTimeData::MSFlexGrid1_Click(int row, int column) {
  // Clicks outside the levels are ignored.
  if (row < 1 || row > levelRows_) {
    return;
  }
  // The level numbers are not criteria: a click on one edits the level's first field.
  moveTo(row, std::max(column, 1));
  placeEditor();
  showDistribution();
  GridToText転送();
}

bool FrmTimeData::Gridinputtext_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Escape is swallowed and skips the refresh below.
  if (key == Qt::Key_Escape) {
    return true;
  }
  bool used = true;
  switch (key) {
    case Qt::Key_Up:
      if (row_ > 1) {
        moveTo(row_ - 1, column_);
        GridToText転送();
        placeEditor();
      }
      break;
    case Qt::Key_Down:
      if ((modifiers & Qt::ShiftModifier) != 0) {
        // Cell copy: the selection grows by one row and takes the editor's text.
        if (rowSel_ < levelRows_) {
          ++rowSel_;
          const QString text = editor_->text();
          // row_ stays where it is. Example: at row 3, two presses set rowSel_ to 5 and copy the
          // text into rows 3 to 5.
          for (int r = row_; r <= rowSel_; ++r) {
            // A copied cell is an edit like any other: marked, and asked about on leaving.
            if (cellText(r, column_) != text) {
              markCell(r, column_);
              dirty_ = true;
            }
            setCellText(r, column_, text);
          }
        }
      } else if (row_ < levelRows_) {
        moveTo(row_ + 1, column_);
        GridToText転送();
        placeEditor();
      }
      break;
    case Qt::Key_Left:
      if (column_ > 1) {
        moveTo(row_, column_ - 1);
        GridToText転送();
        placeEditor();
      }
      break;
    case Qt::Key_Right:
      if (column_ < kColumns - 1) {
        moveTo(row_, column_ + 1);
        GridToText転送();
        placeEditor();
      }
      break;
    default:
      used = false;  // typed characters go on to the editor
      break;
  }
  // Runs for every key, typed characters too. The distribution is read again and the editor
  // reloaded from its cell before the character is inserted.
  showDistribution();
  GridToText転送();
  return used;
}

bool FrmTimeData::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (Gridinputtext_KeyDown(key->key(), key->modifiers())) {
      return true;
    }
    // Only keys that Gridinputtext_KeyDown did not use get here.
    if (key->text() == QStringLiteral(" ")) {
      // A typed space empties the cell instead of going into it.
      editor_->clear();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FrmTimeData::showDistribution() {
  // Reads every record on each call, which means on every key. On failure the first list shows the
  // error and the second is emptied.
  auto records = storage::readAllRecords(state_, services_);
  if (!records) {
    showLines(list1_, {records.error().message});
    showLines(list2_, {});
    return;
  }
  const maintenance::TimeDistribution counts = maintenance::countDrillTimes(*records);
  // Both lists are built for the current level, row_.
  showLines(list1_, maintenance::allResultsLines(counts, row_));
  showLines(list2_, maintenance::bestTimeLines(counts, row_));
}

bool FrmTimeData::Command3_Click() {
  cover()->raise();
  cover()->show();
  // Pending events are processed so the cover is drawn before the save starts.
  services_.events.processPending();
  const maintenance::CriteriaSave saved =
      maintenance::saveCriteriaRows(state_, services_.clock.now(), gridRows());
  if (saved.written) {
    // dirty_ is cleared only on a write. A message can come with or without a write.
    dirty_ = false;
  }
  cover()->hide();
  if (!saved.message.isEmpty()) {
    services_.dialogs.warning(this, QStringLiteral("注意"), saved.message);
  }
  editor_->setFocus();
  // Command4_Click uses this result to decide whether to leave.
  return saved.written;
}

void FrmTimeData::Command2_Click() {
  // Edits and marks go; the dirty flag stays, so leaving still asks.
  if (!load()) {
    return;
  }
  // Clamps the position again to the reloaded level count.
  moveTo(row_, column_);
  placeEditor();
  GridToText転送();
  showDistribution();
}

void FrmTimeData::Command4_Click() {
  // Ignored once leaving has begun.
  if (leaving()) {
    return;
  }
  // Answering no leaves without saving. Answering yes saves first.
  if (dirty_ &&
      services_.dialogs.askYesNo(this, QStringLiteral("注意"),
                                 QStringLiteral("データが変更されています。記録しますか？"))) {
    if (!Command3_Click()) {
      return;  // nothing was written: the edits stay on screen to be mended
    }
  }
  leave();
}

}  // namespace tavelo
