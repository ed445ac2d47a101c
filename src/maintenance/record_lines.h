#pragma once

#include "storage/results_file.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavelo {
struct SharedState;
}

namespace tavelo::maintenance {

// The records editor's list: one line per record whose level is not 0, in record order.
//   "  12 2026/12/10　  9:05:03ﾚﾍﾞﾙ3　   35秒 　  41 青木さくら　 小１++教室名"
// record number right-aligned, date, time of day, level, drill time, student number, name
// cut or filled with full-width blanks to 6 characters, grade label, and after "++" the site
// name when the record was made at this site, otherwise "他塾".
struct RecordLine {
  qint64 number = 0;  // record number in the file, from 1
  QString text;
};

// The width of the record number field: 4, or as many digits as the largest number has, so
// that every line of one list has the same width and text order stays record order.
[[nodiscard]] int recordNumberWidth(qint64 recordCount);

[[nodiscard]] QString recordLine(const SharedState& state, qint64 number,
                                 const storage::ResultRecord& record, int numberWidth);

// The records the list shows: the numbers (from 1) of those whose level is not 0.
[[nodiscard]] std::vector<qint64> listedRecords(const std::vector<storage::ResultRecord>& records);

// records holds the whole file from record 1 on. Uses the roster names and grade labels of
// state; a student outside the roster's range gets an empty name and grade.
[[nodiscard]] std::vector<RecordLine> recordLines(
    const SharedState& state, const std::vector<storage::ResultRecord>& records);

// The student chooser: "41 /  青木　さくら" for every roster entry, in roster order.
[[nodiscard]] QString chooserText(const SharedState& state, int student);
[[nodiscard]] QStringList chooserItems(const SharedState& state);
// The student number of a chooser text: the text before its first "/" as a whole number
// (non-numeric text gives 0); nothing when there is no "/".
[[nodiscard]] std::optional<int> chooserStudent(const QString& text);

// The roster name (trimmed) and grade label of a student; empty outside 0..5000.
[[nodiscard]] QString studentName(const SharedState& state, int student);
[[nodiscard]] QString studentGradeLabel(const SharedState& state, int student);

}  // namespace tavelo::maintenance
