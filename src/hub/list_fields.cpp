/*
 * Builds the text of the hub's result lists from ListEntry figures. Small field helpers bring
 * names, ranks, times, dates and clock times to fixed widths, and lineText joins them in the
 * layout of each LineKind. ListContext carries the shared state, the grade filter and the
 * name-hiding switch, so the same entry can be written with other names masked or in full. The
 * student chooser's lines and the plain lines of built entries are made here too.
 */
#include "hub/list_fields.h"

#include "core/shared_state.h"
#include "hub/level_opening.h"
#include "platform/calendar.h"
#include "storage/roster.h"
#include "storage/text_items.h"

#include <algorithm>

namespace tavelo::hub {

namespace {

// Returns a reference to a static empty string for student 0 or for a number validStudent rejects,
// so callers can hold the result without copying. Any other number indexes rosterNames directly.
const QString& rosterName(const SharedState& state, int student) {
  static const QString none;
  if (student == 0 || !validStudent(student)) return none;
  return state.rosterNames[static_cast<std::size_t>(student)];
}

// The name field of every list line, in full-width characters.
constexpr int kNameFieldWidth = 5;

// name followed by `blanks` full-width blanks, cut to its first 5 characters.
QString padName(QStringView name, int blanks) {
  QString field = name.left(kNameFieldWidth).toString();
  // Adds only as many blanks as bring the field to 5 characters. "青木" with 4 blanks gets 3 and
  // ends at 5 characters, but an empty name with 4 blanks stays 4 characters wide.
  field += QString(std::min<qsizetype>(blanks, kNameFieldWidth - field.size()), u'　');
  return field;
}

}  // namespace

QStringList linesOf(const ListEntries& entries) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(entries.size()));
  // Entries built with Lines::kWhenShown have no text, so their lines come out empty here.
  for (const ListEntry& e : entries) lines.append(e.text);
  return lines;
}

QStringList studentChooserLines(const SharedState& state, const storage::RosterFile& roster) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(roster.entries.size()));
  for (const RosterEntry& e : roster.entries) {
    if (e.status != 0) continue;
    // The grade is the years since the base year less 6: a base year 7 below the school year asks
    // gradeLabel for 1.
    QString grade = storage::gradeLabel(state.schoolYear - e.baseYear - 6);
    // Falls back to the loaded label, indexed by the entry's roster number.
    if (grade.isEmpty()) grade = state.rosterGradeLabels[static_cast<std::size_t>(e.number)];
    lines.append(grade + QStringLiteral(" /  ") + storage::trimBlanks(e.name) + u'/' +
                 QString::number(e.number));
  }
  return lines;
}

// filter_ is built from filterText_, which is declared before it and so is already set when
// filter_ is initialised.
ListContext::ListContext(const SharedState& state, QString gradeFilter, bool hideOtherNames)
    : state_(state),
      filterText_(std::move(gradeFilter)),
      filter_(filterText_),
      hideOtherNames_(hideOtherNames) {}

bool listsHideOtherNames(const SharedState& state) {
  return state.hideOtherNames && !isTeacher(state.studentName);
}

QString hiddenName() {
  return QString(kNameFieldWidth, u'＊');
}

bool ListContext::isCurrent(int student) const {
  return student == state_.studentIndex;
}

bool ListContext::passes(int student) const {
  return filter_.matches(storage::gradeNumber(state_, student));
}

QString ListContext::gradeMark(int student) const {
  return isCurrent(student) ? QStringLiteral("●")
                            : storage::numberMark(storage::gradeNumber(state_, student));
}

QString rankText(int rank) {
  // Keeps the last two digits: 7 gives "7" and 123 gives "23".
  return QString::number(rank).right(2);
}

QString drillName(const SharedState& state, int student) {
  return padName(storage::trimBlanks(rosterName(state, student)), 4);
}

QString rankingName(const SharedState& state, int student) {
  const QString& name = rosterName(state, student);
  qsizetype end = name.size();
  while (end > 0 && name.at(end - 1) == u' ') --end;
  return padName(QStringView(name).left(end), 6);
}

QString timeField(qint32 drillTime) {
  // "42秒" after 6 blanks is cut to its last 5 characters, giving "  42秒".
  return rightField(QString::number(drillTime) + u'秒', 6, 5);
}

QString dayField(double date) {
  return platform::shortDateText(platform::dateFromSerial(date)).right(5);
}

QString clockField(double timeOfDay) {
  // A time text such as "9:05:03" becomes "009:05:03", then its last 8 characters "09:05:03", then
  // their first 5 "09:05". The "00" prefix supplies the leading zero of a one-digit hour.
  return (QStringLiteral("00") + platform::shortTimeText(platform::timeFromFraction(timeOfDay)))
      .right(8)
      .left(5);
}

QString failedField() {
  return QStringLiteral("　　× ");
}

QString lineText(const ListContext& context, LineKind kind, const ListEntry& e) {
  const SharedState& state = context.state();
  // Only another student's name is masked, and only when the context's switch is on; the grade
  // marks still show.
  const bool hidden = context.hidesName(e.student);
  const auto who = [&] {
    const QString mark = context.gradeMark(e.student);
    return mark + (hidden ? hiddenName() : drillName(state, e.student)) + mark;
  };
  const auto rankingField = [&] { return hidden ? hiddenName() : rankingName(state, e.student); };
  const bool failed = failedDrill(e.time);
  switch (kind) {
    case LineKind::kTimeRanking: {
      const QString mark2 =
          context.isCurrent(e.student) ? QStringLiteral("●") : QStringLiteral("　");
      const QString head = context.gradeMark(e.student) + rankingField();
      // The failed key still shows its rank, while the timed-out key shows "--" in place of the
      // rank and dashes in place of the time.
      if (e.time == kFailedRankingKey)
        return rankText(e.rank) + head + QStringLiteral("*失敗* ") + mark2;
      if (e.time == kTimedOut)
        return QStringLiteral("--") + head + QStringLiteral("------ ") + mark2;
      return rankText(e.rank) + head + rightField(QString::number(e.time), 4, 6) + u' ' + mark2;
    }
    case LineKind::kPointRanking:
      return rankText(e.rank) + context.gradeMark(e.student) + rankingField() +
             rightField(QString::number(e.pointsToday), 4, 3) + u'/' +
             rightField(QString::number(e.points), 4, 5);
    case LineKind::kTodaysDrill:
      // A failed drill replaces the time field and drops the points from the end of the line.
      if (failed) return failedField() + clockField(e.timeOfDay) + who();
      return timeField(e.time) + u' ' + clockField(e.timeOfDay) + who() + QString::number(e.points);
    case LineKind::kPeriodDrillTimeFirst:
      if (failed) return failedField() + dayField(e.date) + who();
      return timeField(e.time) + u' ' + dayField(e.date) + who() + QString::number(e.points);
    case LineKind::kPeriodDrillPointsFirst:
      if (failed) return failedField() + dayField(e.date) + who();
      return rightField(QString::number(e.points), 6, 5) + u' ' + dayField(e.date) + who() +
             QString::number(e.time) + u'秒';
    // Personal lines show the full date and time text; a failed drill ends with the failed field
    // instead of the time.
    case LineKind::kPersonalTime:
      return platform::shortDateText(platform::dateFromSerial(e.date)).right(10) + u' ' +
             platform::shortTimeText(platform::timeFromFraction(e.timeOfDay)).right(10) +
             (failed ? failedField() : timeField(e.time));
  }
  return {};
}

}  // namespace tavelo::hub
