/*
 * Builds the text lines of the hub's level columns from the shared statistics and criteria. These
 * are the pass-window figures, the level's target line, today's and all-time counts with points,
 * the minutes since the student started, and the day's total count. Each function only reads
 * SharedState and returns a string or number.
 */
#include "hub/column_texts.h"

#include "core/shared_state.h"
#include "platform/calendar.h"

#include <cmath>

namespace tavelo::hub {

namespace {

// A criteriaClearPoints value equal to this marks a level without clear points; its target line
// ends in dashes.
constexpr int kNoClearPoints = 9999;

// A criteria item that may be a number or text, in its shortest decimal form.
QString anyText(const AnyValue& value) {
  // 'g' with 15 significant digits prints a whole number without decimals, so 14.0 shows as "14".
  return value.isNumber() ? QString::number(value.number(), 'g', 15) : value.text();
}

QString floatText(float value) {
  // Seven significant digits match a float's precision, so 1.5f prints as "1.5" without the noise
  // of the widened double.
  return QString::number(static_cast<double>(value), 'g', 7);
}

}  // namespace

QString passWindowLine(const SharedState& state, int student, int level) {
  return QStringLiteral("最近%1日=%2回 / %3点")
      .arg(anyText(state.criteriaPassDays[level]))
      .arg(state.passWindowCount(student, level))
      .arg(state.passWindowPoints(student, level));
}

QString criteriaLine(const SharedState& state, int level) {
  const QString target = QString::number(state.criteriaTargetTime[level]);
  // A level that is not recorded shows its target as a points threshold rather than seconds.
  if (state.levelRecorded[level] != 1) {
    return QStringLiteral("◎=") + target + QStringLiteral("点以上");
  }
  if (state.criteriaClearPoints[level] == kNoClearPoints) {
    return QStringLiteral("目標=") + target + QStringLiteral("秒 --------");
  }
  return QStringLiteral("目標=%1秒 %2回/%3点(×%4)")
      .arg(target)
      .arg(state.criteriaClearCount[level])
      .arg(state.criteriaClearPoints[level])
      .arg(floatText(state.criteriaPointFactor[level]));
}

QString todayLine(const SharedState& state, int student, int level) {
  const float count = state.todayCount(student, level);
  // The count is a float; only an exact 0 gives the dashes.
  if (count == 0) {
    return QStringLiteral("-----");
  }
  return floatText(count) + QStringLiteral("回/") +
         QString::number(state.todayPoints(student, level)) + u'点';
}

QString soFarLine(const SharedState& state, int student, int level) {
  const int count = state.completedCount(student, level);
  if (count == 0) {
    return QStringLiteral("------");
  }
  return QString::number(count) + QStringLiteral("回/") +
         QString::number(state.totalPoints(student, level)) + u'点';
}

QString minutesLine(QTime now, int studentStartSeconds) {
  return QStringLiteral("起動後") +
         QString::number(platform::minutesSince(studentStartSeconds, now)) + u'分';
}

qint16 totalTriesToday(const SharedState& state, int student) {
  qint16 total = 0;
  for (int level = 1; level <= kMaxLevel; ++level) {
    // Each level's float count is added and rounded at every step, so the total stays whole; for
    // example, 2 + 3 gives 5.
    total = static_cast<qint16>(std::lround(total + state.todayCount(student, level)));
  }
  return total;
}

}  // namespace tavelo::hub
