/*
 * Builds the per-level drill lists of the time kinds from the newest result records: today's
 * drills, those of a chosen period and the current student's own times. Each builder passes the
 * newest records through eachListedRecord, which drops records with an out-of-range level, an
 * invalid date or damage. The builder then applies its own date and student filter, turns each
 * record into an entry with drillEntry and files it under its level. Line text is filled in only
 * when the caller asks for written lines.
 */
#include "hub/time_lists.h"

#include "core/shared_state.h"
#include "platform/calendar.h"
#include "storage/results_file.h"
#include "storage/statistics.h"

#include <algorithm>
#include <cmath>

namespace tavelo::hub {

namespace {

// The personal list's window, 3650 days, which is also what period 5 returns.
constexpr int kPersonalDaysBack = 3650;

// The present moment as a day serial plus the fraction of the day, so period windows end at the
// current time of day rather than at midnight.
double nowSerial(const QDateTime& now) {
  return platform::daySerial(now.date()) + platform::dayFraction(now.time());
}

// Calls add(record, number) for every record among the newest `most` that names a real date
// and a level of the catalogue.
template <typename Add>
void eachListedRecord(const ListContext& context, const storage::NewestRecords& newest, qint64 most,
                      Add add) {
  const auto& records = newest.records;
  // Only the last `most` records are examined; a negative most counts as zero and one above the
  // count keeps all, e.g. 500 records with most 200 skips the first 300.
  const auto skip = static_cast<std::size_t>(
      std::max<qint64>(0, static_cast<qint64>(records.size()) - std::max<qint64>(0, most)));
  // Levels are capped at kMaxLevel as well as at the catalogue's count.
  const int levelCount = std::min<int>(context.state().levelCount, kMaxLevel);
  for (std::size_t i = skip; i < records.size(); ++i) {
    const storage::ResultRecord& r = records[i];
    if (r.level < 1 || r.level > levelCount || !storage::hasValidDate(r) ||
        storage::damagedRecord(r)) {
      continue;
    }
    // Each record is numbered by its position from newest.firstNumber, so skipped records still
    // use up their numbers.
    add(r, newest.firstNumber + static_cast<qint64>(i));
  }
}

// A drill of a time list: a failed drill earns no points.
ListEntry drillEntry(const SharedState& state, const storage::ResultRecord& r, qint64 number) {
  ListEntry entry;
  entry.student = r.student;
  entry.time = r.drillTime;
  entry.points = failedDrill(r.drillTime) ? 0 : storage::basePoints(state, r.drillTime, r.level);
  entry.date = r.date;
  entry.timeOfDay = r.timeOfDay;
  entry.recordNumber = number;
  return entry;
}

void writeLines(const ListContext& context, LineKind kind, Lines lines, LevelEntries& lists) {
  // Any other Lines value leaves the entries' text untouched.
  if (lines != Lines::kWritten) return;
  for (ListEntries& list : lists) {
    for (ListEntry& e : list) e.text = lineText(context, kind, e);
  }
}

}  // namespace

const QStringList& periodNames() {
  static const QStringList periods{
      QStringLiteral("　　　今週の全成績"), QStringLiteral("　　先週からの全成績"),
      QStringLiteral("　　１ヶ月間の全成績"), QStringLiteral("　　１年間の全成績"),
      QStringLiteral("　　今までの全成績")};
  return periods;
}

int periodDaysBack(int period, QDate today) {
  // Days of the week counted from Sunday = 1.
  const int weekday = today.dayOfWeek() % 7 + 1;
  const bool sunday = weekday == 1;
  // Period 1 goes back to Sunday, e.g. a Wednesday (weekday 4) gives 3 days and a Sunday a full 7;
  // period 2 adds a week; 4 gives a year, 5 ten years, and any other period, 3 included, 30 days.
  switch (period) {
    case 1:
      return sunday ? 7 : weekday - 1;
    case 2:
      return sunday ? 14 : weekday - 1 + 7;
    case 4:
      return 365;
    case 5:
      return 3650;
    default:
      return 30;
  }
}

LineKind periodLineKind(DrillsFirst first) {
  return first == DrillsFirst::kTime ? LineKind::kPeriodDrillTimeFirst
                                     : LineKind::kPeriodDrillPointsFirst;
}

LevelEntries todaysDrills(const ListContext& context, const storage::NewestRecords& newest,
                          const QDateTime& now, Lines lines) {
  const SharedState& state = context.state();
  const double today = platform::daySerial(now.date());
  LevelEntries lists;
  eachListedRecord(context, newest, kTodayRecords, [&](const storage::ResultRecord& r, qint64 n) {
    // A record counts as today when the whole-day part of its date serial equals today's serial,
    // whatever its time of day.
    if (std::floor(r.date) != today || !context.passes(r.student)) return;
    lists[static_cast<std::size_t>(r.level)].push_back(drillEntry(state, r, n));
  });
  writeLines(context, LineKind::kTodaysDrill, lines, lists);
  return lists;
}

LevelEntries periodDrills(const ListContext& context, const storage::NewestRecords& newest,
                          const QDateTime& now, int daysBack, DrillsFirst first, Lines lines) {
  const SharedState& state = context.state();
  const double from = nowSerial(now) - daysBack;
  LevelEntries lists;
  eachListedRecord(context, newest, kPeriodRecords, [&](const storage::ResultRecord& r, qint64 n) {
    // Only records strictly after now minus daysBack are kept: daysBack 7 at serial 100.25 keeps
    // dates above 93.25.
    if (r.date <= from || !context.passes(r.student)) return;
    lists[static_cast<std::size_t>(r.level)].push_back(drillEntry(state, r, n));
  });
  writeLines(context, periodLineKind(first), lines, lists);
  return lists;
}

LevelEntries personalTimes(const ListContext& context, const storage::NewestRecords& newest,
                           const QDateTime& now, Lines lines) {
  const SharedState& state = context.state();
  const double from = nowSerial(now) - kPersonalDaysBack;
  LevelEntries lists;
  eachListedRecord(context, newest, kPeriodRecords, [&](const storage::ResultRecord& r, qint64 n) {
    // Same as a period list over ten years, but limited to the current student's records.
    if (r.date <= from || !context.isCurrent(r.student) || !context.passes(r.student)) return;
    lists[static_cast<std::size_t>(r.level)].push_back(drillEntry(state, r, n));
  });
  writeLines(context, LineKind::kPersonalTime, lines, lists);
  return lists;
}

}  // namespace tavelo::hub
