#include "storage/outbox.h"
#include "results_fixture.h"
#include "storage/statistics.h"

#include <QDir>
#include <QProcess>

namespace tavelo::storage {
namespace {

using namespace Qt::Literals::StringLiterals;

// A program data folder (the share) and this computer's outbox folder, both temporary.
class Outbox : public testing::ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    ASSERT_TRUE(local.isValid());
    state->outboxFolder = local.path() + u"/outbox/"_s;
    state->criteriaTargetTime[1] = 60;
    state->criteriaPointFactor[1] = 1;
    state->studentIndex = 12;
    state->levelIndex = 1;
  }
  // Ends a drill of `seconds` as the drill end does.
  void drill(int seconds) {
    state->drillTime = seconds;
    const Status failure = recordDrillResult(*state, fakes.services);
    ASSERT_FALSE(failure) << failure->message.toStdString();
  }
  std::vector<int> timesInFile() const {
    std::vector<int> times;
    const QByteArray bytes = fileBytes();
    for (qsizetype at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
      times.push_back(decodeRecord(bytes.constData() + at).drillTime);
    }
    return times;
  }
  std::size_t waiting() const { return waitingRecords(state->outboxFolder, path()).size(); }
  // The share goes away: its folder is renamed, as a server restart would take it.
  void shareAway() { ASSERT_TRUE(QDir().rename(dir.path(), dir.path() + u"-away"_s)); }
  void shareBack() { ASSERT_TRUE(QDir().rename(dir.path() + u"-away"_s, dir.path())); }

  QTemporaryDir local;
};

TEST_F(Outbox, ADrillGoesToTheFileAndLeavesTheOutboxEmpty) {
  drill(40);
  EXPECT_FALSE(state->resultWaiting);
  EXPECT_EQ(timesInFile(), std::vector<int>{40});
  EXPECT_EQ(waiting(), 0U);
  EXPECT_TRUE(QFile::exists(outboxPath(state->outboxFolder, path())));
  EXPECT_TRUE(listOutboxes(state->outboxFolder).empty());
}

// The share disappears at the drill end: the drill waits on this computer, the completion
// screen's figures count it, and the next load after the share is back delivers it once.
TEST_F(Outbox, ADrillAtTheEndOfWhichTheShareIsAwayArrivesOnceWhenItIsBack) {
  drill(50);
  ASSERT_FALSE(computeStatistics(*state, fakes.services));
  EXPECT_EQ(state->todayCount(12, 1), 1);

  shareAway();
  drill(30);
  EXPECT_TRUE(state->resultWaiting);
  EXPECT_EQ(state->newPersonalBest, 1);
  EXPECT_EQ(waiting(), 1U);
  computeStatisticsWithoutFile(*state, fakes.services);
  EXPECT_EQ(state->todayCount(12, 1), 2);
  EXPECT_EQ(state->bestTime(12, 1), 30);
  const auto boxes = listOutboxes(state->outboxFolder);
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].waiting, 1);
  EXPECT_EQ(boxes[0].resultsPath, path());

  shareBack();
  ASSERT_FALSE(computeStatistics(*state, fakes.services));
  EXPECT_EQ(timesInFile(), (std::vector<int>{50, 30}));
  EXPECT_EQ(waiting(), 0U);
  EXPECT_EQ(state->todayCount(12, 1), 2);
  ASSERT_FALSE(computeStatistics(*state, fakes.services));
  EXPECT_EQ(timesInFile(), (std::vector<int>{50, 30}));
}

// A file that stays locked by another computer: the drill waits too, and the next drill
// delivers both, in order.
TEST_F(Outbox, ADrillWhileTheFileStaysLockedIsDeliveredWithTheNextOne) {
  fakes.locker.busyAnswers = 1'000'000;
  drill(45);
  EXPECT_TRUE(state->resultWaiting);
  EXPECT_GE(fakes.events.waitedMs, kAppendLockWaitMs);
  EXPECT_TRUE(timesInFile().empty());
  fakes.locker.busyAnswers = 0;
  drill(44);
  EXPECT_FALSE(state->resultWaiting);
  EXPECT_EQ(timesInFile(), (std::vector<int>{45, 44}));
  EXPECT_EQ(waiting(), 0U);
}

// A computer killed by SIGKILL after keeping the drill and before appending it, or after
// appending it and before emptying the outbox: the next delivery appends it exactly once.
TEST_F(Outbox, AKillBetweenTheStepsLosesAndDoublesNothing) {
  for (const QString& step : {u"outbox written"_s, u"records appended"_s}) {
    SCOPED_TRACE(step.toStdString());
    writeFile({});
    QProcess worker;
    worker.start(QStringLiteral(TAVELO_APPEND_WORKER),
                 {path(), u"12"_s, u"1"_s, state->outboxFolder, step});
    ASSERT_TRUE(worker.waitForFinished(30'000));
    ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit)
        << worker.readAllStandardError().toStdString();
    EXPECT_EQ(waiting(), 1U);
    EXPECT_EQ(timesInFile().size(), step == u"outbox written"_s ? 0U : 1U);

    auto delivered = deliverOutbox(state->outboxFolder, path(), fakes.services, 0);
    ASSERT_TRUE(delivered.ok()) << delivered.error().message.toStdString();
    EXPECT_EQ(timesInFile(), std::vector<int>{1});
    EXPECT_EQ(waiting(), 0U);
  }
}

// A damaged or foreign outbox file is never taken for one: the drill goes straight to the
// file, and the other file stays as it was.
TEST_F(Outbox, AForeignFileUnderTheOutboxNameIsLeftAlone) {
  ASSERT_TRUE(QDir().mkpath(state->outboxFolder));
  QFile foreign(outboxPath(state->outboxFolder, path()));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write("something else entirely\n");
  foreign.close();
  drill(41);
  EXPECT_FALSE(state->resultWaiting);
  EXPECT_EQ(timesInFile(), std::vector<int>{41});
  ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));
  EXPECT_EQ(foreign.readAll(), "something else entirely\n");
}

}  // namespace
}  // namespace tavelo::storage
