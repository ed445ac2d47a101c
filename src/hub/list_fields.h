#pragma once

#include "core/state/tables.h"
#include "storage/roster.h"
#include "storage/text_items.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace tavelo {

struct SharedState;

namespace hub {

// One line of a results list with the figures it was made from, so that other reports can
// read a student's rank or points without parsing the text.
struct ListEntry {
  QString text;         // the line as the list shows it
  int student = 0;      // roster number of the line's student
  int rank = 0;         // rankings: the rank shown; drill lists: 0
  qint32 time = 0;      // time ranking: the key (best time; 99999 none); drills: the drill time
  int points = 0;       // point rankings: points so far; drills: the drill's points
  int pointsToday = 0;  // point rankings: points today
  double date = 0;      // drills: day serial and fraction of the day of the record
  double timeOfDay = 0;
  qint64 recordNumber = 0;  // drills: the record's number in the results file (from 1)
};
using ListEntries = std::vector<ListEntry>;
// A best time of 99998 in the time ranking: the line reads "*失敗*".
inline constexpr qint32 kFailedRankingKey = 99998;
// The entries of every level's list, indexed by level 1..levelCount.
using LevelEntries = std::array<ListEntries, kLevelSlots>;

[[nodiscard]] QStringList linesOf(const ListEntries& entries);

// The graph panel's student chooser: "小１ /  青木　さくら/1" for every line of the roster
// file whose status is 0, in file order (the switch that lists status 2 does not apply).
// The grade comes from the line's base year; one without a label keeps the loaded one.
[[nodiscard]] QStringList studentChooserLines(const SharedState& state,
                                              const storage::RosterFile& roster);

// Who the lines are for: the current student, the text of the grade filter, and whether
// other students' names are hidden (the classroom's privacy switch, for a pupil).
class ListContext {
 public:
  ListContext(const SharedState& state, QString gradeFilter, bool hideOtherNames = false);
  [[nodiscard]] const SharedState& state() const { return state_; }
  [[nodiscard]] const QString& gradeFilter() const { return filterText_; }
  [[nodiscard]] bool isCurrent(int student) const;
  // The student's grade passes the grade filter.
  [[nodiscard]] bool passes(int student) const;
  // "●" for the current student, otherwise the grade's number mark ("①", "Ⅱ", "　").
  [[nodiscard]] QString gradeMark(int student) const;
  // The student's name is shown as asterisks: another student's, with the switch on.
  [[nodiscard]] bool hidesName(int student) const { return hideOtherNames_ && !isCurrent(student); }

 private:
  const SharedState& state_;
  QString filterText_;
  storage::GradeFilter filter_;
  bool hideOtherNames_ = false;
};

// Whether a student's lists hide other students' names: the privacy switch is on and the
// student is no teacher (teachers always see the names).
[[nodiscard]] bool listsHideOtherNames(const SharedState& state);
// A hidden name in a list: full-width asterisks as wide as the name field.
[[nodiscard]] QString hiddenName();

// The kinds of results list, each with its own line layout (the builders below and in
// rankings.h and time_lists.h give the examples).
enum class LineKind {
  kTimeRanking,             // "12①青木　さく    42 ●"
  kPointRanking,            // "1●青木　さく 8/   30"
  kTodaysDrill,             // "  42秒 09:05①青木　さく①33"
  kPeriodDrillTimeFirst,    // "  42秒 12/10①青木　さく①33"
  kPeriodDrillPointsFirst,  // "   33 12/10①青木　さく①42秒"
  kPersonalTime,            // "2026/12/10 9:05:03  42秒"
};

// The line of an entry in a list of that kind. Every line of the lists is written here,
// from the entry's figures and the context's student, names and marks.
[[nodiscard]] QString lineText(const ListContext& context, LineKind kind, const ListEntry& entry);

// Whether a builder writes each entry's text at once (reports, checks) or leaves it to
// lineText when the line is shown (the hub's lists, which show a few dozen lines of
// thousands).
enum class Lines { kWritten, kWhenShown };

// Fixed-width fields. Numbers are right-aligned by prefixing half-width blanks and keeping
// the last characters; names are padded with full-width blanks and cut.

// text after `pad` half-width blanks, of which the last `width` characters.
using storage::rightField;
// The rank in at most two characters: "7", "12", "00" for 100.
[[nodiscard]] QString rankText(int rank);
// Name in drill lists: trimmed, four full-width blanks added, first 5 characters. A record
// of a student the roster cannot have (0 or out of range) has an empty name.
[[nodiscard]] QString drillName(const SharedState& state, int student);
// Name in rankings: trailing blanks removed, six full-width blanks added, first 5 characters.
[[nodiscard]] QString rankingName(const SharedState& state, int student);
// "  42秒": the drill time and "秒" in 5 characters.
[[nodiscard]] QString timeField(qint32 drillTime);
// "02/10": month and day of a day serial, from the short date text.
[[nodiscard]] QString dayField(double date);
// "09:05": hours and minutes of a fraction of a day, from the time text.
[[nodiscard]] QString clockField(double timeOfDay);
// "　　× ": the time field of a failed drill.
[[nodiscard]] QString failedField();
// A drill time of 90000 or more is a failed drill in the lists.
[[nodiscard]] constexpr bool failedDrill(qint32 drillTime) {
  return drillTime >= 90000;
}

}  // namespace hub
}  // namespace tavelo
