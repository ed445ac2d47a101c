/*
 * Exercises computeStatistics, which rebuilds the per-student, per-level tables in SharedState
 * from the results file, and recordDrillResult, which appends one drill and sets the recording
 * flags. The results file and the fake services come from ResultsFixture. SetUp fills in criteria
 * for level 1, and each test writes or appends encoded records before calling compute. Statistics
 * reflect the file as of the last compute, so a test that records several drills recomputes
 * between them.
 */
#include "storage/statistics.h"
#include "results_fixture.h"

#include <limits>

namespace tavelo::storage {
namespace {

class Statistics : public testing::ResultsFixture {
 protected:
  // Level 1 has target 60 and factor 1, and is cleared after 2 drills worth 10 points; the pass
  // and overdo windows are 7 days and 1 day, given as text.
  void SetUp() override {
    ResultsFixture::SetUp();
    state->criteriaTargetTime[1] = 60;
    state->criteriaPointFactor[1] = 1;
    state->criteriaClearCount[1] = 2;
    state->criteriaClearPoints[1] = 10;
    state->criteriaPassDays[1] = AnyValue(QStringLiteral("7"));
    state->criteriaOverdoDays[1] = AnyValue(QStringLiteral("1"));
  }
  // A returned status means failure, so compute asserts that none comes back.
  void compute() { ASSERT_FALSE(computeStatistics(*state, fakes.services).has_value()); }
};

TEST_F(Statistics, PointsAndTimeKeys) {
  struct Case {
    int time;
    float factor;
    int points;
  };
  // With target 60 and factor 1, points fall as the time grows and reach 0 at 600; times of 99998
  // and 99999 give nothing.
  const Case cases[] = {{60, 1, 5},    {30, 1, 11},   {0, 1, 55},  {61, 1, 4},    {119, 1, 4},
                        {120, 1, 1},   {599, 1, 1},   {600, 1, 0}, {99998, 1, 0}, {99999, 1, 0},
                        {60, 1.5F, 7}, {0, 1.5F, 82}, {30, 2, 22}};
  for (const Case& c : cases) {
    state->criteriaPointFactor[1] = c.factor;
    EXPECT_EQ(recordPoints(*state, c.time, 1), c.points) << c.time << " x" << c.factor;
  }
  state->criteriaTargetTime[2] = 0;
  state->criteriaPointFactor[2] = 1;
  EXPECT_EQ(recordPoints(*state, 5, 2), 0);  // a zero target gives nothing for real times
  EXPECT_EQ(recordPoints(*state, 0, 2), 5);

  // The expected keys match the first three characters of the time written in decimal, sign
  // included: 1500 gives 150, 99999 gives 999 and −123 gives −12.
  const std::pair<int, int> keys[] = {
      {45, 45},     {999, 999}, {1000, 100}, {1500, 150},
      {99999, 999}, {-5, -5},   {-123, -12}, {-2147483647 - 1, -21}};
  for (const auto& [time, key] : keys) EXPECT_EQ(timeKey(time), key) << time;
}

TEST_F(Statistics, WindowsCountFromToday) {
  struct Case {
    int daysAgo;
    int passCount;
    int overdoCount;
    int todayCount;
  };
  // Each case rewrites the file with one record at time 30, worth 11 points. The 7-day pass window
  // takes records from 0 to 6 days ago, while the 1-day overdo window and today's count take only
  // today's.
  const Case cases[] = {{0, 1, 1, 1}, {1, 1, 0, 0}, {6, 1, 0, 0}, {7, 0, 0, 0}, {30, 0, 0, 0}};
  for (const Case& c : cases) {
    writeFile(encodeRecord(record(kToday - c.daysAgo, 1, 1, 30)));
    compute();
    EXPECT_EQ(state->passWindowCount(1, 1), c.passCount) << c.daysAgo;
    EXPECT_EQ(state->passWindowPoints(1, 1), 11 * c.passCount) << c.daysAgo;
    EXPECT_EQ(state->overdoWindowCount(1, 1), c.overdoCount) << c.daysAgo;
    EXPECT_EQ(state->todayCount(1, 1), c.todayCount) << c.daysAgo;
    EXPECT_EQ(state->completedCount(1, 1), 1);
  }
  state->criteriaPassDays[1] = AnyValue(QString());  // an empty window holds nothing
  writeFile(encodeRecord(record(kToday, 1, 1, 30)));
  compute();
  EXPECT_EQ(state->passWindowCount(1, 1), 0);
}

TEST_F(Statistics, TimedOutDrillsRaiseTheAverage) {
  // 99999 marks a timed-out drill. It is not completed and earns no points, but it adds its time
  // key 999 to the sum, so the average is (40 + 50 + 999) / 2 = 544.5, expected as 545.
  appendRecords({record(kToday, 3, 1, 40), record(kToday, 3, 1, 50), record(kToday, 3, 1, 99999)});
  compute();
  EXPECT_EQ(state->completedCount(3, 1), 2);
  EXPECT_EQ(state->timeSum(3, 1), 40 + 50 + 999);
  EXPECT_EQ(state->averageTime(3, 1), 545);
  EXPECT_EQ(state->todayAverageTime(3, 1), 545);
  EXPECT_EQ(state->totalPoints(3, 1), recordPoints(*state, 40, 1) + recordPoints(*state, 50, 1));
  // A second rebuild starts from zero.
  compute();
  EXPECT_EQ(state->completedCount(3, 1), 2);
}

TEST_F(Statistics, RecordingFlags) {
  state->studentIndex = 5;
  state->levelIndex = 1;
  compute();

  struct Step {
    int time;
    int alreadyCleared;
    int personalBest;
    int levelBest;
  };
  // Clear count 2 and 10 points: the second drill reaches it, but only the third finds the
  // level already cleared, because the statistics are those from before each drill.
  const Step steps[] = {{30, 0, 1, 1}, {30, 0, 0, 0}, {20, 1, 1, 1}, {99999, 1, 0, 0}};
  // compute after each drill reloads the file, so the next drill is judged against statistics that
  // include it; the timed-out 99999 sets no best.
  for (const Step& s : steps) {
    state->drillTime = s.time;
    ASSERT_FALSE(recordDrillResult(*state, fakes.services).has_value());
    EXPECT_EQ(state->alreadyCleared, s.alreadyCleared) << s.time;
    EXPECT_EQ(state->newPersonalBest, s.personalBest) << s.time;
    EXPECT_EQ(state->newLevelBest, s.levelBest) << s.time;
    compute();
  }
  // Each recorded drill was appended to the file, so the last compute loads all four.
  EXPECT_EQ(state->loadedResults.size(), 4U);
  EXPECT_EQ(state->bestTime(5, 1), 20);
}

TEST_F(Statistics, AFailedAppendClaimsNoRecord) {
  state->studentIndex = 5;
  state->levelIndex = 1;
  compute();
  state->drillTime = 30;
  // The fake lock answers busy far more times than the append waits for it, so the append fails.
  fakes.locker.busyAnswers = 1'000'000;
  const Status status = recordDrillResult(*state, fakes.services);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->message.contains(path()));
  EXPECT_EQ(state->newPersonalBest, 0);
  EXPECT_EQ(state->newLevelBest, 0);
  // 99999 is the best time of a level with no record, so the failed drill left none behind.
  EXPECT_EQ(state->bestTime(5, 1), 99999);
  EXPECT_TRUE(fileBytes().isEmpty());
}

// Criteria that cannot be meant (a factor of 1e20, target and factor of 2^31) still give
// points within their type, and the sums over a student's drills never overflow.
TEST_F(Statistics, PointsStayWithinTheirTypeForAnyCriteria) {
  struct Case {
    qint32 target;
    float factor;
  };
  // The cases are a huge factor, a target and factor at the top of their ranges, a huge negative
  // factor, an infinite factor and a NaN factor.
  const Case cases[] = {{60, 1e20F},
                        {2147483647, 2147483648.0F},
                        {60, -1e20F},
                        {60, std::numeric_limits<float>::infinity()},
                        {60, std::numeric_limits<float>::quiet_NaN()}};
  for (const Case& c : cases) {
    state->criteriaTargetTime[1] = c.target;
    state->criteriaPointFactor[1] = c.factor;
    // Even NaN and infinite factors must give points within ±kMaxDrillPoints.
    const int points = recordPoints(*state, 0, 1);
    EXPECT_LE(points, kMaxDrillPoints) << c.factor;
    EXPECT_GE(points, -kMaxDrillPoints) << c.factor;
  }
  state->criteriaTargetTime[1] = 2147483647;
  state->criteriaPointFactor[1] = 2147483648.0F;
  QByteArray bytes;
  // A full load of kLoadedCapacity records, each worth the cap, must sum to exactly cap times
  // capacity in both the total and today's points.
  for (int i = 0; i < kLoadedCapacity; ++i) bytes += encodeRecord(record(kToday, 3, 1, 1));
  writeFile(bytes);
  compute();
  EXPECT_EQ(state->totalPoints(3, 1), kMaxDrillPoints * kLoadedCapacity);
  EXPECT_EQ(state->todayPoints(3, 1), kMaxDrillPoints * kLoadedCapacity);
}

// A negative drill time, a time of day outside the day and an impossible date make no
// result for any rule: no best time, no points, no count; one warning names them.
TEST_F(Statistics, DamagedRecordsCountForNothing) {
  // A time of day of 1.5 lies past the end of a day, and NaN and infinite dates name no day at
  // all.
  ResultRecord lateTime = record(kToday, 4, 1, 40);
  lateTime.timeOfDay = 1.5;
  ResultRecord noDate = record(std::numeric_limits<double>::quiet_NaN(), 4, 1, 20);
  ResultRecord endless = record(std::numeric_limits<double>::infinity(), 4, 1, 20);
  appendRecords({record(kToday, 4, 1, -5), lateTime, noDate, endless, record(kToday, 4, 1, 50)});
  compute();
  EXPECT_EQ(state->bestTime(4, 1), 50);
  EXPECT_EQ(state->completedCount(4, 1), 1);
  EXPECT_EQ(state->totalPoints(4, 1), recordPoints(*state, 50, 1));
  EXPECT_EQ(state->loadedResults.size(), 1U);
  // The four damaged records are counted in one warning, which also names the first of them,
  // record 1.
  EXPECT_TRUE(state->resultsWarning.contains(QStringLiteral("4 件あります（最初は 1 件目）")))
      << state->resultsWarning.toStdString();
  // basePoints gives nothing for a negative time.
  EXPECT_EQ(basePoints(*state, -5, 1), 0);
}

}  // namespace
}  // namespace tavelo::storage
