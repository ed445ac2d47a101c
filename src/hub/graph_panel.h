#pragma once

#include "core/screen_style.h"
#include "hub/results_graph.h"

#include <QFrame>
#include <QImage>

#include <functional>

class QListWidget;
class QPushButton;

namespace tavelo {
class LinesView;
struct SharedState;
namespace platform {
struct Services;
enum class PageOrientation;
}  // namespace platform
}  // namespace tavelo

namespace tavelo::hub {

// The results graph panel of the hub (Picture11): the student and level choosers, drawing
// on the surface Picture12 and printing on A4, and the printed reports. Hidden until a graph
// is drawn.
class GraphPanel final : public QFrame {
 public:
  struct Hooks {
    std::function<QString()> gradeFilter;  // the hub's grade filter
    // The ranking figures of a student on a level, from the hub's rankings.
    std::function<RankFigures(int level, int student)> ranks;
    // Brings the statistics and rankings up to what the results file holds now, before a
    // drawing; false when the program is ending.
    std::function<bool()> refreshResults;
  };

  GraphPanel(QWidget* hub, SharedState& state, platform::Services& services, Hooks hooks);

  // Printing and the reports are for teachers.
  void setTeacher(bool teacher);
  // Fills the student chooser from the roster file (the listed lines, status 0) and the
  // level chooser with 1..levelCount.
  void fillChoosers();

  void Command17_Click();
  void Command25_Click();
  void List2_Click();
  void List3_Click();
  void Command24_Click(int k);
  void Command18_Click();
  // Prints the pupil report of every chosen student (graphStudent when none is chosen), each
  // starting on a page of its own, in one job.
  void Command30_Click();
  // Prints the class summary of every listed student that the grade filter lets through.
  void Command31_Click();

  // Draws the chosen levels of graphStudent: k = 0 on the screen, 1 on the printer. Each
  // drawing reads the results file first.
  void draw(int k);

  // The bands of the chosen levels for graphStudent (stops at a level above levelCount).
  [[nodiscard]] std::vector<GraphBand> chosenBands() const;
  [[nodiscard]] const QImage& surfaceImage() const { return surface_; }

  int graphStudent = 0;
  int graphLevelOffset = 1;
  int graphBaseFontSize = 6;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void print();
  // The students of List2's chosen lines from the top, or graphStudent when none is chosen.
  [[nodiscard]] std::vector<int> chosenStudents() const;
  [[nodiscard]] QString gradeFilter() const;
  // Runs one print job: begin, draw (its Error abandons the job), end; failures are shown.
  void printJob(const QString& title, platform::PageOrientation orientation,
                const std::function<Status(QPainter&)>& draw);

  SharedState& state_;
  const ScreenStyle style_;
  platform::Services& services_;
  Hooks hooks_;
  QImage surface_;
  QWidget* picture12_ = nullptr;
  LinesView* list2_ = nullptr;
  QListWidget* list3_ = nullptr;
  QPushButton* command24Print_ = nullptr;
  QPushButton* command25_ = nullptr;
  QPushButton* command30_ = nullptr;  // 個人成績表
  QPushButton* command31_ = nullptr;  // クラス一覧
};

}  // namespace tavelo::hub
