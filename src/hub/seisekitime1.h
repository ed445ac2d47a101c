#pragma once

#include "core/screen_style.h"
#include "core/widgets/screen_window.h"
#include "hub/level_column.h"
#include "hub/list_kinds.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tavelo {

class HeldChoices;
class LinesView;
struct SharedState;
class Navigator;
namespace platform {
struct Services;
}
namespace hub {
class DataPanel;
class GraphPanel;
}  // namespace hub
namespace storage {
struct NewestRecords;
}

// The level hub: one column per level with its start button, the student's counts, the
// pass-window and criteria lines and a results list; the level-opening rule decides which
// start buttons are open. Rebuilt on every activation. What the lists show and how they are
// built is hub::ListKinds (list_kinds.h); the graph panel is hub::GraphPanel.
class seisekitime1 : public ScreenWindow {  // NOLINT(readability-identifier-naming)
  Q_OBJECT
 public:
  // Loads the screen for the catalogue in state (levelCount levels). state, services and
  // navigator must outlive the screen.
  seisekitime1(SharedState& state, platform::Services& services, Navigator& navigator,
               QWidget* parent = nullptr);
  ~seisekitime1() override;

  // Runs the activation sequence: recompute the statistics, rebuild the columns and lists
  // and open the levels. The application calls it each time the hub is shown.
  void activate();

  // Called at activation; the application unloads name selection with it.
  std::function<void()> unloadNameSelection;

  // Public operations the list builders call.
  void 回数など表示();
  void 成績リスト色表示();
  void 成績リスト色表示単独(int level);

  // Event handlers, public so that tests and shortcuts can drive them.
  void Command4_Click(int level);
  void Label3_Click(int level);
  void Command1_Click();
  void Option1_Click(int index);
  void Option2_Click(int index);
  void Combo1_Click();
  void Combo2_Click();
  // The per-person time list; also fills the graph panel's student and level choosers.
  void Command16_Click();
  void Command8_Click();
  void HScroll1_Change();
  // Handles one typed character as the keyboard shortcuts do; true when it was used.
  bool Form_KeyPress(const QString& text);

  void Command17_Click();
  [[nodiscard]] hub::GraphPanel& graphPanel() { return *graphPanel_; }

  [[nodiscard]] int keysEnabled() const { return keysEnabled_; }
  [[nodiscard]] double columnWidth() const { return columnWidth_; }
  // True while a list rebuild runs: the option buttons and boxes are not taken meanwhile.
  [[nodiscard]] bool rebuilding() const { return rebuilds_ > 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildFixedControls();
  void buildColumns();
  void layColumnsOut();
  void applyLevelOpening();
  // Builds level i's list for the current list kind (the hidden Command3(i)).
  void Command3_Click(int level);
  // Every level's ranking in turn; the bars move with the levels.
  void rankEachLevel(bool movesActivationBar);
  void showLists();
  // Shows the lines of entries in a level's list, written when they come into view.
  void showLines(int level, const hub::ListContext& context, hub::LineKind kind,
                 hub::SharedEntries entries);
  // The drill lists of a choice from the newest records; nothing after a warning when the
  // results file cannot be read.
  void showDrills(const hub::ListChoice& choice);
  // The lists' current student and the grade filter of Combo1.
  [[nodiscard]] hub::ListContext listContext() const;
  // The keyboard shortcuts wait while a text field of the screen has the focus.
  [[nodiscard]] bool textFieldHasFocus() const;
  // Recomputes the statistics; false when the program is ending.
  bool refreshStatistics();
  // Before a graph is drawn: the statistics and rankings follow the results file when
  // another computer has changed it since; false when the program is ending.
  bool refreshResults();
  // Activation is running, or a drill or the way back has been started: no start or
  // return is taken until the next activation has finished.
  [[nodiscard]] bool busy() const { return keysEnabled_ == 0; }
  // A click on an option button or box: taken unless a rebuild runs.
  void chosen(const std::function<void()>& handler);

  SharedState& state_;
  const ScreenStyle style_;
  platform::Services& services_;
  Navigator& navigator_;
  bool ending_ = false;

  int keysEnabled_ = 0;
  int activating_ = 0;
  int rebuilds_ = 0;
  // The option buttons' and boxes' choice that started the running rebuild.
  std::unique_ptr<HeldChoices> heldChoices_;
  hub::ListKinds lists_;
  double columnWidth_ = 0;  // twips
  int columnLeft_ = 0;      // twips
  int levelCount_ = 0;

  std::vector<hub::LevelColumn> columns_;  // index 1..levelCount

  QLabel* label5_ = nullptr;
  QLabel* label11_ = nullptr;
  QLabel* label12_ = nullptr;
  QLabel* label13_ = nullptr;
  QLabel* label17_ = nullptr;
  QLabel* label18_ = nullptr;
  // Teachers only: drills this computer still holds for the results file (its outbox).
  QLabel* labelWaiting_ = nullptr;
  QFrame* picture1_ = nullptr;
  QFrame* picture3_ = nullptr;
  QFrame* picture4_ = nullptr;
  QFrame* picture5_ = nullptr;
  QRadioButton* option1_[4] = {};
  QRadioButton* option2_[3] = {};
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QScrollBar* hScroll1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command8_ = nullptr;
  QPushButton* command27_ = nullptr;
  QPushButton* command16_ = nullptr;
  QPushButton* command17_ = nullptr;
  QFrame* picture2_ = nullptr;
  QProgressBar* progressBar1_ = nullptr;
  QFrame* picture6_ = nullptr;
  QProgressBar* progressBar2_ = nullptr;
  hub::DataPanel* picture7_ = nullptr;
  hub::GraphPanel* graphPanel_ = nullptr;  // Picture11
};

}  // namespace tavelo
