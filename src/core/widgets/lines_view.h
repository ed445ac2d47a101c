#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavelo {

// The lines of a list, made only when they are shown or read (a screen reader reads them
// through the model too): a list of thousands of lines costs the lines in sight, not the
// whole list. Each line is made from the screen's own data by lineAt(row).
class LinesModel final : public QAbstractListModel {
  Q_OBJECT
 public:
  using LineAt = std::function<QString(int row)>;

  explicit LinesModel(QObject* parent) : QAbstractListModel(parent) {}

  // Every line anew: count lines made by lineAt.
  void setLines(int count, LineAt lineAt);
  // Lines made beforehand.
  void setLines(QStringList lines);
  void clear() { setLines(0, {}); }
  // Takes out one line; lineAt makes the lines as they are without it, so the lines below
  // move up and the view keeps its place.
  void removeLine(int row, LineAt lineAt);

  [[nodiscard]] int count() const { return count_; }
  [[nodiscard]] QString line(int row) const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

 private:
  int count_ = 0;
  LineAt lineAt_;
};

// A list of lines of one height over its own LinesModel: the name lists, the hub's results
// lists and the records editor's list.
class LinesView final : public QListView {
  Q_OBJECT
 public:
  LinesView(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font);

  [[nodiscard]] LinesModel& lines() { return *model_; }
  [[nodiscard]] const LinesModel& lines() const { return *model_; }
  [[nodiscard]] int count() const { return model_->count(); }
  [[nodiscard]] QString line(int row) const { return model_->line(row); }

  // The current line (-1: none); setting it selects that line alone, as a click does.
  [[nodiscard]] int currentRow() const;
  void setCurrentRow(int row);
  // No line selected and none current.
  void clearChoice();
  // Selected lines from the top (a list that allows several).
  [[nodiscard]] std::vector<int> selectedRows() const;
  void setRowSelected(int row, bool selected);
  void scrollToRow(int row, ScrollHint hint = EnsureVisible);

 private:
  LinesModel* model_;
};

}  // namespace tavelo
