#pragma once

#include "core/screen_style.h"
#include "storage/results_file.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace tavelo {

struct SharedState;
class Navigator;
namespace platform {
struct Services;
}

// The records editor: every record of the results file as one line; a double-click opens
// the edit panel, where the teacher gives the record another student or time and writes it
// back in place, or erases it.
class FrmData final : public QWidget {  // NOLINT(readability-identifier-naming)
  Q_OBJECT
 public:
  // state, services and navigator must outlive the screen.
  FrmData(SharedState& state, platform::Services& services, Navigator& navigator,
          QWidget* parent = nullptr);
  ~FrmData() override;

  // Builds the list. When the results file cannot be read the teacher is told and goes back
  // to the hub.
  void activate();

  // Event handlers, public so that tests can drive them.
  void List1_Click();
  void List1_DblClick();
  void Combo1_Click();
  void VScroll1_Change();
  void Command2_Click();  // "変更して記録"
  void Command3_Click();  // "消去"
  void Command6_Click();  // "キャンセル"
  void Command4_Click();  // "戻る"
  void Command7_Click();  // "CSVに書き出す"

  // The record shown in the edit panel (0: none yet).
  [[nodiscard]] qint64 currentRecord() const { return current_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Rebuilds the list from the roster and the results file; false (after a message) when
  // the file cannot be read.
  bool buildList();
  // The list row of a record number, -1 when it is not listed.
  [[nodiscard]] int rowOf(qint64 number) const;
  void select(int row);
  void warn(const QString& text);
  // After a refused or failed change or erase: the message, then the list as the file
  // holds it now.
  void rewriteFailed(const QString& message);
  void leave();

  SharedState& state_;
  platform::Services& services_;
  Navigator& navigator_;
  const ScreenStyle style_;

  qint64 current_ = 0;
  storage::ResultRecord shown_;  // the current record as it was read at the double-click
  bool leaving_ = false;

  QListWidget* list1_ = nullptr;
  QFrame* panel_ = nullptr;  // the edit panel
  QLabel* number_ = nullptr;
  QLabel* level_ = nullptr;
  QLabel* date_ = nullptr;
  QLabel* grade_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QScrollBar* vscroll1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
  QFrame* cover_ = nullptr;
};

}  // namespace tavelo
