#pragma once

#include "core/state/roster_state.h"
#include "platform/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavelo {
struct SharedState;
}

namespace tavelo::storage {

// The school year of a date: the calendar year, minus 1 before the start month.
[[nodiscard]] int schoolYearOf(QDate today, int startMonth);

using tavelo::RosterFinding;

// The roster file as the loader reads it: every usable line with its status as written,
// and the lines left out.
struct RosterFile {
  std::vector<RosterEntry> entries;
  std::vector<RosterFinding> findings;
};

// Reads a roster file by the line rules of the roster: eight items a line, the student
// number a whole number, the other numbers by the leading-number rule (an item that forms no
// number is 0). A line with other than eight items, with a student number that is not a
// whole number in 0..5000, or with the number of an earlier line is left out and reported;
// blank lines are skipped. An Error only when the file cannot be read.
[[nodiscard]] Result<RosterFile> readRosterFile(const QString& path);
// The same for roster bytes read already (a writer that changes a few lines).
[[nodiscard]] RosterFile parseRosterBytes(const QString& path, const QByteArray& bytes);

// Reads the roster into the roster tables, leaving out the lines that cannot be used; the
// rest of the class works. Returns those lines for the screen to report. An Error (which
// names the file) when the file cannot be read; the tables are then left as they were. The
// file is read every time; its text, when unchanged since the last load, is not parsed again.
[[nodiscard]] Result<std::vector<RosterFinding>> loadRoster(SharedState& state, QDate today);

// One warning for the lines the loader left out: the file, each line and its fault (the
// first twenty, and how many more). Empty when there are none.
[[nodiscard]] QString rosterFindingsText(const std::vector<RosterFinding>& findings);

// Grade number of a student: schoolYear - base year - 6 (1 = first year of primary school).
[[nodiscard]] int gradeNumber(const SharedState& state, int studentNumber);
// Full-width label ("小１"), empty where the grade has none.
[[nodiscard]] QString gradeLabel(int grade);
// Short code for the name list ("小1", "幼-", "大+").
[[nodiscard]] QString gradeShortCode(int grade);
// The items of the grade filter boxes of name selection and the hub, in their order.
[[nodiscard]] const QStringList& gradeFilterTexts();
// The grade filter of the name list and the hub: "全学年", "小学生全体", "小１" ...
[[nodiscard]] bool gradeMatches(const QString& filter, int grade);
// The same rule with the filter text read once, for lists that ask it of every student.
class GradeFilter {
 public:
  explicit GradeFilter(const QString& filter);
  [[nodiscard]] bool matches(int grade) const { return grade >= lowest_ && grade <= highest_; }

 private:
  int lowest_ = 1;  // an unknown filter lets no grade through
  int highest_ = 0;
};
// "①".."⑥" for 1..6, "Ⅰ".."Ⅲ" for 7..9, a full-width blank otherwise.
[[nodiscard]] QString numberMark(int n);

}  // namespace tavelo::storage
