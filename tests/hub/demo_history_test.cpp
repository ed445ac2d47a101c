// The demo's six weeks of drills: records the program itself could have written, a class that
// gets faster, clears levels and overdoes one, read back through the hub's own rules.
#include "demo_fixture.h"
#include "drill/drill_rules.h"
#include "hub/level_opening.h"
#include "storage/file_names.h"
#include "storage/roster.h"
#include "storage/statistics.h"

#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace tavelo::testing {
namespace {

class DemoHistory : public DemoFixture {
 protected:
  // The listed pupils of the demo's roster (the teacher drills nothing).
  std::set<int> pupils() const {
    auto roster = storage::readRosterFile(state->dataRoot + storage::rosterFileName());
    EXPECT_TRUE(roster);
    std::set<int> numbers;
    if (!roster) return numbers;
    for (const RosterEntry& e : roster->entries) {
      if (e.status == 0 && !hub::isTeacher(e.name)) numbers.insert(e.number);
    }
    return numbers;
  }
};

TEST_F(DemoHistory, ObeysTheProgramsRulesAndTellsTheStory) {
  // A Thursday morning lesson, a Sunday night, a Monday before school.
  for (const QDateTime& now : {QDateTime(QDate(2026, 12, 10), QTime(10, 0, 30, 700)),
                               QDateTime(QDate(2026, 12, 13), QTime(21, 30)),
                               QDateTime(QDate(2026, 12, 14), QTime(6, 40))}) {
    SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
    fakes.clock.set(now);
    buildLevelCatalogue(*state);
    writeDemoHistory();
    ASSERT_FALSE(storage::computeStatistics(*state, fakes.services).has_value());
    EXPECT_TRUE(state->resultsWarning.isEmpty()) << state->resultsWarning.toStdString();
    auto records = storage::readAllRecords(*state, fakes.services);
    ASSERT_TRUE(records);
    ASSERT_GT(records->size(), 1000U);
    EXPECT_EQ(state->loadedResults.size(), records->size());

    const std::set<int> roster = pupils();
    const double today = platform::daySerial(now.date());
    const double nowSerial = today + platform::dayFraction(now.time());
    double previous = today - demo::kHistoryDays;
    int timedOut = 0;
    std::set<int> drilledToday;
    std::set<int> drilled;
    // Completed drill times per pupil and level, in the order drilled.
    std::map<std::pair<int, int>, std::vector<int>> times;
    for (const storage::ResultRecord& r : *records) {
      ASSERT_FALSE(storage::damagedRecord(r));
      ASSERT_TRUE(storage::recordFaults(r).isEmpty());
      EXPECT_EQ(QString::fromLatin1(r.siteCode.data(), 5), state->siteCode);
      ASSERT_TRUE(roster.contains(r.student)) << r.student;
      drilled.insert(r.student);
      ASSERT_GE(r.level, 1);
      ASSERT_LE(r.level, state->levelCount);
      EXPECT_FALSE(isPracticeLevel(*state, r.level));
      // In drilling order, within the six weeks, never after now.
      const double moment = r.date + r.timeOfDay;
      ASSERT_GE(moment, previous);
      ASSERT_GT(r.date, today - demo::kHistoryDays);
      ASSERT_LE(moment, nowSerial)
          << platform::dateFromSerial(r.date).toString(Qt::ISODate).toStdString() << ' '
          << platform::timeFromFraction(r.timeOfDay).toString().toStdString();
      EXPECT_EQ(r.date, std::floor(r.date));
      previous = moment;
      if (r.date == today) drilledToday.insert(r.student);
      if (r.drillTime == kTimedOut) {
        ++timedOut;
        continue;
      }
      ASSERT_GE(r.drillTime, 1);
      ASSERT_LT(r.drillTime, drill::drillTimeLimit(state->criteriaMinimumTime[r.level]));
      times[{r.student, r.level}].push_back(r.drillTime);
    }
    EXPECT_GE(drilled.size(), roster.size() - 2);
    EXPECT_GE(timedOut, 10);
    EXPECT_GE(drilledToday.size(), 5U);

    // Practice pays: the second half of a pupil's drills on a level is faster than the first.
    int faster = 0;
    int compared = 0;
    for (const auto& [key, list] : times) {
      if (list.size() < 8) continue;
      const auto half = static_cast<std::ptrdiff_t>(list.size() / 2);
      const double first = std::accumulate(list.begin(), list.begin() + half, 0.0) / half;
      const double second = std::accumulate(list.end() - half, list.end(), 0.0) / half;
      ++compared;
      faster += second < first ? 1 : 0;
    }
    EXPECT_GE(compared, 30);
    EXPECT_GE(faster * 10, compared * 9) << faster << " of " << compared;

    // The hub's own rules find pupils who cleared levels, some of them lately, and one who
    // overdid a level today.
    int cleared = 0;
    int clearedLately = 0;
    int overdone = 0;
    std::set<int> levelsReached;
    for (const int st : roster) {
      for (int l = 1; l <= state->levelCount; ++l) {
        if (state->completedCount(st, l) > 0) levelsReached.insert(l);
        cleared += storage::levelCleared(*state, st, l) ? 1 : 0;
        clearedLately += hub::criteriaMet(*state, st, l) ? 1 : 0;
        overdone += hub::overdoingLimitReached(*state, st, l) ? 1 : 0;
      }
    }
    EXPECT_GE(cleared, 20);
    EXPECT_GE(clearedLately, 5);
    EXPECT_GE(overdone, 1);
    EXPECT_GE(levelsReached.size(), 3U);
  }
}

TEST_F(DemoHistory, IsTheSameForTheSameSeedAndMoment) {
  const QDateTime now(QDate(2026, 12, 10), QTime(14, 5));
  const auto once = demo::demoHistory(dir.path(), now, demo::kHistorySeed);
  const auto again = demo::demoHistory(dir.path(), now, demo::kHistorySeed);
  const auto other = demo::demoHistory(dir.path(), now, demo::kHistorySeed + 1);
  ASSERT_TRUE(once && again && other);
  EXPECT_TRUE(*once == *again);
  EXPECT_FALSE(*once == *other);
}

}  // namespace
}  // namespace tavelo::testing
