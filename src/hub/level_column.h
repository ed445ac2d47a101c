#pragma once

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavelo {

class LinesView;
class ScreenStyle;
struct SharedState;

namespace hub {

// Where the hub's columns stand, in twips: the first column's left edge, the width of a
// column, and the rows between the lists' heading and the scroll bar.
struct ColumnFrame {
  double left = 0;
  double width = 0;
  double top = 0;     // just below the heading of the lists
  double bottom = 0;  // the top of the scroll bar
};

// The controls of one level's column of the hub, top to bottom: number and title, start
// button (with the "やりすぎ禁止" cover), today / so far headers and counts, the pass-window
// line, the results list and the criteria line; and the hidden per-level buttons.
struct LevelColumn {
  QLabel* label1 = nullptr;  // level number
  QLabel* label3 = nullptr;  // level name; a click starts the level
  QPushButton* command4 = nullptr;
  QLineEdit* text1 = nullptr;  // "やりすぎ禁止"
  QLabel* label9 = nullptr;
  QLabel* label10 = nullptr;
  QLabel* label14 = nullptr;
  QLabel* label15 = nullptr;
  QLabel* label8 = nullptr;  // pass-window line
  LinesView* list5 = nullptr;
  QLabel* label7 = nullptr;  // criteria line
  QPushButton* command3 = nullptr;
  QPushButton* command2 = nullptr;

  // Makes the column of level i on the hub, in place for scroll position 1. A click on the
  // title calls onTitle, the start button onStart.
  static LevelColumn make(QWidget* hub, const ScreenStyle& style, const SharedState& state,
                          const ColumnFrame& frame, int level, std::function<void()> onTitle,
                          std::function<void()> onStart);

  // Moves the column to left edge x (twips); the title and the right half follow.
  void moveTo(const ScreenStyle& style, double x, double width) const;
  // A practice level shows only its number, title and start button.
  void hidePracticeRows() const;
  // The summary lines of the student: today, so far and, on a recorded level, the pass
  // window.
  void showCounts(const SharedState& state, int student, int level) const;
};

}  // namespace hub
}  // namespace tavelo
