/*
 * A list model that keeps only a row count and a function that makes each row's text on demand, so
 * only rows that are displayed or read get built. A list view wraps one such model. The view
 * converts row numbers to model indexes and drives Qt's selection model for current, selected and
 * scrolled-to rows. Out-of-range rows are ignored, or read as an empty string.
 */
#include "core/widgets/lines_view.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace tavelo {

void LinesModel::setLines(int count, LineAt lineAt) {
  // A model reset makes attached views drop every row, the selection and the current index before
  // the new count applies.
  beginResetModel();
  count_ = count;
  lineAt_ = std::move(lineAt);
  endResetModel();
}

void LinesModel::setLines(QStringList lines) {
  const auto count = static_cast<int>(lines.size());
  // The list is moved into the lambda's capture, so the model keeps its own copy for as long as
  // the function is kept.
  setLines(count, [lines = std::move(lines)](int row) { return lines.at(row); });
}

void LinesModel::removeLine(int row, LineAt lineAt) {
  // A row outside 0..count-1 is ignored, leaving the count and the function unchanged.
  if (row < 0 || row >= count_) return;
  beginRemoveRows({}, row, row);
  --count_;
  // The function is swapped between begin and end, so after the removal every row index maps to
  // the line that now sits there.
  lineAt_ = std::move(lineAt);
  endRemoveRows();
  // The lines below now show what they hold after the removal.
  if (row < count_) emit dataChanged(index(row), index(count_ - 1), {Qt::DisplayRole});
}

QString LinesModel::line(int row) const {
  // Empty when the row is out of range or no function is set, as after clear().
  return row >= 0 && row < count_ && lineAt_ ? lineAt_(row) : QString();
}

int LinesModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : count_;
}

QVariant LinesModel::data(const QModelIndex& index, int role) const {
  // Screen readers ask for AccessibleTextRole, and they get the same text as the display. Every
  // other role returns an empty variant.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  return line(index.row());
}

LinesView::LinesView(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font)
    : QListView(parent), model_(new LinesModel(this)) {
  setObjectName(name);
  setGeometry(geometry);
  setFont(font);
  // Every line has the same height: the view measures one line, not thousands.
  setUniformItemSizes(true);
  // Lines are made by the function and cannot be written back, so editing is off.
  setEditTriggers(NoEditTriggers);
  setModel(model_);
}

int LinesView::currentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void LinesView::setCurrentRow(int row) {
  // Any row outside the list clears the choice instead of leaving a stale current row.
  if (row < 0 || row >= count()) {
    clearChoice();
    return;
  }
  // ClearAndSelect drops any other selected rows, so the given row ends up current and selected
  // alone.
  selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

void LinesView::clearChoice() {
  selectionModel()->clearSelection();
  // An invalid index with NoUpdate leaves no current row and selects nothing.
  selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

std::vector<int> LinesView::selectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  // The selection model returns rows in the order they were selected, so they are sorted to run
  // from the top.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void LinesView::setRowSelected(int row, bool selected) {
  if (row < 0 || row >= count()) return;
  selectionModel()->select(model_->index(row),
                           selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void LinesView::scrollToRow(int row, ScrollHint hint) {
  if (row >= 0 && row < count()) scrollTo(model_->index(row), hint);
}

}  // namespace tavelo
