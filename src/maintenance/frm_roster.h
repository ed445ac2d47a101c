#pragma once

#include "maintenance/editor_window.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace tavelo {

struct SharedState;
class Navigator;
namespace platform {
struct Services;
}

// "名簿と設定": the roster as a sortable table, where a teacher adds a pupil, corrects a
// name, changes a grade or marks a pupil as left, imports a class list (with the preview
// of tavelo-admin roster import) or exports one, and changes the classroom's settings. Every
// change goes through the functions tavelo-admin uses.
class FrmRoster final : public EditorWindow {  // NOLINT(readability-identifier-naming)
  Q_OBJECT
 public:
  // state, services and navigator must outlive the screen.
  FrmRoster(SharedState& state, platform::Services& services, Navigator& navigator,
            QWidget* parent = nullptr);
  ~FrmRoster() override;

  // Reads the roster and the settings into the screen.
  void activate();

  // Event handlers, public so that tests can drive them.
  void Grid1_Click();              // a pupil's row: into the fields
  void Command1_Click();           // "記録": the pupil of the fields, added or changed
  void Command2_Click();           // "やめた人にする"
  void Command3_Click();           // "CSVから取り込む"
  void Command5_Click();           // "CSVに書き出す"
  void Command6_Click();           // "設定を記録"
  void Command4_Click() override;  // "戻る"

 private:
  // The roster file as it is now, into the table; false (after a message) when unreadable.
  bool showRoster();
  void showSettings();
  // Writes the pupil through the roster writer and reads the table again.
  void writePupil(int number, const QString& name, const QString& grade, int status);
  [[nodiscard]] int schoolYear() const;
  [[nodiscard]] QDate today() const;
  void warn(const QString& text);
  void tell(const QString& text);

  SharedState& state_;
  platform::Services& services_;

  QStandardItemModel* model_ = nullptr;
  QTableView* grid1_ = nullptr;
  QLineEdit* text1_ = nullptr;   // number
  QLineEdit* text2_ = nullptr;   // name
  QComboBox* combo1_ = nullptr;  // grade
  QComboBox* combo2_ = nullptr;  // status
  QLineEdit* text3_ = nullptr;   // password
  QLineEdit* text4_ = nullptr;   // classroom code
  QLineEdit* text5_ = nullptr;   // classroom name
  QComboBox* combo3_ = nullptr;  // start month
  QCheckBox* check1_ = nullptr;  // status 2 listed
  QCheckBox* check2_ = nullptr;  // hide other names
};

}  // namespace tavelo
