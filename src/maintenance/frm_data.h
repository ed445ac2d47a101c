#pragma once

#include "maintenance/editor_window.h"
#include "storage/results_file.h"

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tavelo {

class LinesView;
struct SharedState;
class Navigator;
namespace platform {
struct Services;
}

// The records editor: every record of the results file as one line; a double-click opens
// the edit panel, where the teacher gives the record another student or time and writes it
// back in place, or erases it.
class FrmData final : public EditorWindow {  // NOLINT(readability-identifier-naming)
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
  void Command2_Click();           // "変更して記録"
  void Command3_Click();           // "消去"
  void Command6_Click();           // "キャンセル"
  void Command4_Click() override;  // "戻る"
  void Command7_Click();           // "CSVに書き出す"

  // The record shown in the edit panel (0: none yet).
  [[nodiscard]] qint64 currentRecord() const { return current_; }

 private:
  // Rebuilds the list from the roster and the results file; false (after a message) when
  // the file cannot be read.
  bool buildList();
  // After an erase of record number at row: the list as the file holds it now. When the file
  // holds what the list did without that record, only its line goes and the view stays where
  // it was; otherwise the whole list is read again. False when the file cannot be read.
  bool removeErased(qint64 number, int row);
  // The list's lines over the records it was built from.
  void showRecords(std::vector<storage::ResultRecord> records);
  // The line of a list row, written when it is shown.
  [[nodiscard]] QString lineAt(int row) const;
  // The list row of a record number, -1 when it is not listed.
  [[nodiscard]] int rowOf(qint64 number) const;
  void select(int row);
  void warn(const QString& text);
  // After a refused or failed change or erase: the message, then the list as the file
  // holds it now.
  void rewriteFailed(const QString& message);

  SharedState& state_;
  platform::Services& services_;
  const ScreenStyle& style_;

  qint64 current_ = 0;
  storage::ResultRecord shown_;  // the current record as it was read at the double-click
  // The records as the list was built from them, and the record number of each line.
  std::vector<storage::ResultRecord> records_;
  std::vector<qint64> listed_;
  int numberWidth_ = 4;

  LinesView* list1_ = nullptr;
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
};

}  // namespace tavelo
