#include "hub/list_fields.h"

#include "core/shared_state.h"
#include "platform/calendar.h"
#include "storage/roster.h"
#include "storage/text_items.h"

#include <algorithm>

namespace tavelo::hub {

namespace {

const QString& rosterName(const SharedState& state, int student) {
  static const QString none;
  if (student == 0 || !validStudent(student)) return none;
  return state.rosterNames[static_cast<std::size_t>(student)];
}

// name followed by `blanks` full-width blanks, cut to its first 5 characters.
QString padName(QStringView name, int blanks) {
  QString field = name.left(5).toString();
  field += QString(std::min<qsizetype>(blanks, 5 - field.size()), u'　');
  return field;
}

}  // namespace

QStringList linesOf(const ListEntries& entries) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(entries.size()));
  for (const ListEntry& e : entries) lines.append(e.text);
  return lines;
}

QStringList studentChooserLines(const SharedState& state) {
  QStringList lines;
  lines.reserve(state.rosterCount());
  for (const RosterEntry& e : state.roster) {
    const auto n = static_cast<std::size_t>(e.number);
    lines.append(state.rosterGradeLabels[n] + QStringLiteral(" /  ") +
                 storage::trimBlanks(state.rosterNames[n]) + u'/' + QString::number(e.number));
  }
  return lines;
}

ListContext::ListContext(const SharedState& state, QString gradeFilter)
    : state_(state), filter_(std::move(gradeFilter)) {}

bool ListContext::isCurrent(int student) const {
  return student == state_.studentIndex;
}

bool ListContext::passes(int student) const {
  return storage::gradeMatches(filter_, storage::gradeNumber(state_, student));
}

QString ListContext::gradeMark(int student) const {
  return isCurrent(student) ? QStringLiteral("●")
                            : storage::numberMark(storage::gradeNumber(state_, student));
}

QString rankText(int rank) {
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
  return rightField(QString::number(drillTime) + u'秒', 6, 5);
}

QString dayField(double date) {
  return platform::shortDateText(platform::dateFromSerial(date)).right(5);
}

QString clockField(double timeOfDay) {
  return (QStringLiteral("00") + platform::shortTimeText(platform::timeFromFraction(timeOfDay)))
      .right(8)
      .left(5);
}

QString failedField() {
  return QStringLiteral("　　× ");
}

}  // namespace tavelo::hub
