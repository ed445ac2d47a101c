/*
 * Tests the results file of 44-byte records: appendResult builds one record from the state's
 * student, level, drill time, site code and the clock, and loadResults reads the file back into
 * state->loadedResults, the best times and a warning. The shared fixture supplies the folder, the
 * file path, helpers that write and read the file's bytes, and fakes for the clock, the waits and
 * the lock. Later tests start real worker processes that append at once or are killed midway, then
 * check that only whole, unique records remain.
 */
#include "results_fixture.h"

#include "platform/calendar.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>

namespace tavelo::storage {
namespace {

using Results = testing::ResultsFixture;

// The record as the other programs of the installation lay it out, built byte by byte.
QByteArray handMadeRecord(double date, double time, qint16 student, qint16 level, qint32 drill,
                          const char* site) {
  // Bytes 0-7 hold the date, 8-15 the time fraction, 16-17 the student, 18-19 the level, 20-23 the
  // drill time and 24-28 the site code; the two five-byte texts that follow match what every
  // append writes (the pointsText check below expects "0    ").
  QByteArray b(44, '\0');
  std::memcpy(b.data() + 0, &date, 8);  // little-endian host, as the file is
  std::memcpy(b.data() + 8, &time, 8);
  std::memcpy(b.data() + 16, &student, 2);
  std::memcpy(b.data() + 18, &level, 2);
  std::memcpy(b.data() + 20, &drill, 4);
  std::memcpy(b.data() + 24, site, 5);
  std::memcpy(b.data() + 29, "     ", 5);
  std::memcpy(b.data() + 34, "0    ", 5);
  return b;  // bytes 39..43 stay zero
}

TEST_F(Results, AppendWritesTheDocumentedBytes) {
  // 18:00 is 18/24 = 0.75 of a day, the time fraction both expected records carry.
  fakes.clock.set(QDateTime(QDate(2026, 12, 10), QTime(18, 0)));
  state->studentIndex = 17;
  state->levelIndex = 3;
  state->drillTime = 42;
  ASSERT_FALSE(appendResult(*state, fakes.services).has_value());
  // An empty site code is written as five spaces; student and level stay 17 and 3, because the
  // state keeps them between appends.
  state->siteCode.clear();
  state->drillTime = 99999;
  ASSERT_FALSE(appendResult(*state, fakes.services).has_value());
  EXPECT_EQ(fileBytes(), handMadeRecord(kToday, 0.75, 17, 3, 42, "12345") +
                             handMadeRecord(kToday, 0.75, 17, 3, 99999, "     "));
}

TEST_F(Results, LoadReadsAHandWrittenFileFieldForField) {
  // Raw dates and times go in as they are, so decoding is checked without the clock.
  writeFile(handMadeRecord(46000, 0.25, 12, 2, 37, "ABCDE") +
            handMadeRecord(46001, 0.5, 4999, 35, 99999, "     "));
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  ASSERT_EQ(state->loadedResults.size(), 2U);
  const LoadedResult& a = state->loadedResults[0];
  EXPECT_EQ(a.date, 46000);
  EXPECT_EQ(a.timeOfDay, 0.25);
  EXPECT_EQ(a.student, 12);
  EXPECT_EQ(a.level, 2);
  EXPECT_EQ(a.drillTime, 37);
  EXPECT_EQ(state->loadedResults[1].student, 4999);
  // The best times come from the loaded records: one record each, so each best is its own time.
  EXPECT_EQ(state->bestTime(12, 2), 37);
  EXPECT_EQ(state->bestTime(4999, 35), 99999);
  const ResultRecord r = decodeRecord(handMadeRecord(1, 0, 1, 1, 1, "ABCDE").constData());
  EXPECT_EQ(std::string(r.siteCode.data(), 5), "ABCDE");
}

TEST_F(Results, TextFieldsAreCutBetweenCharactersAndPadded) {
  // Short text is padded with spaces to five bytes; long text is cut at five.
  EXPECT_EQ(std::string(textField(QStringLiteral("12")).data(), 5), "12   ");
  EXPECT_EQ(std::string(textField(QStringLiteral("1234567")).data(), 5), "12345");
  // Three double-byte characters do not fit in five bytes: the third is left out whole.
  EXPECT_EQ(std::string(textField(QStringLiteral("教室名")).data(), 5), "\x8b\xb3\x8e\xba ");
}

TEST_F(Results, BestTimesAndWhichRecordsAreKept) {
  appendRecords({record(kToday, 1, 1, 50), record(-3, 1, 1, 20),  // counts for the best only
                 record(kToday, 0, 1, 10),                        // student 0: ignored
                 record(kToday, 2, 0, 10),                        // level 0: ignored
                 record(kToday, 2, 2, 99999),                     // timed out
                 record(kToday, 1500, 4, 5), record(kToday, 900, 4, 30)});
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  // Of the seven, student 0, level 0 and the old date -3 are not loaded, which leaves the 50,
  // 99999, 5 and 30 records.
  EXPECT_EQ(state->loadedResults.size(), 4U);
  // 20 comes from the date -3 record, which is not loaded but still beats the 50.
  EXPECT_EQ(state->bestTime(1, 1), 20);
  EXPECT_EQ(state->bestTime(2, 2), 99999);
  EXPECT_EQ(state->bestTime(1500, 4), 5);
  EXPECT_EQ(state->levelBestTime[1], 20);
  EXPECT_EQ(state->levelBestTime[4], 30);  // students above 1000 do not count
  // A timed-out 99999 is still a best when it is the only time for the level.
  EXPECT_EQ(state->levelBestTime[2], 99999);
  EXPECT_TRUE(state->resultsWarning.isEmpty());
}

TEST_F(Results, MissingFileIsCreatedEmpty) {
  // A missing file in an existing folder is created at once, without any wait.
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  EXPECT_TRUE(QFile::exists(path()));
  EXPECT_TRUE(state->loadedResults.empty());
  EXPECT_EQ(state->bestTime(1, 1), 99999);
  EXPECT_EQ(fakes.events.waitedMs, 0);
}

// The folder never appears: four waits of 5000 ms each (20000 ms), then the error.
TEST_F(Results, MissingFolderFailsAfterFourWaitsWithAMessage) {
  state->programDataFolder = dir.path() + QStringLiteral("/nowhere/");
  const Status status = loadResults(*state, fakes.services);
  ASSERT_TRUE(status.has_value());
  // The message, the stage that failed, the system's description and its error number.
  EXPECT_TRUE(status->message.startsWith(QStringLiteral("ファイルがありません\n段階 3 / ")));
  EXPECT_TRUE(status->message.contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
  EXPECT_TRUE(status->message.contains(QStringLiteral("エラー番号 %1").arg(ENOENT)));
  EXPECT_TRUE(status->message.contains(path()));
  EXPECT_EQ(fakes.events.waitedMs, 4 * 5000);
  // Appending also fails while the folder is missing.
  EXPECT_TRUE(appendResult(*state, fakes.services).has_value());
}

TEST_F(Results, AFolderThatComesBackDuringTheWaitsIsUsed) {
  state->programDataFolder = dir.path() + QStringLiteral("/later/");
  int waits = 0;
  // onWait runs once per wait; the folder made during the third one is found, so the load succeeds
  // after 3 * 5000 = 15000 ms.
  fakes.events.onWait = [&] {
    if (++waits == 3) QDir().mkpath(state->programDataFolder);
  };
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  EXPECT_EQ(fakes.events.waitedMs, 3 * 5000);
  EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(Results, TheTimeOfDayIsTheWholeSecondOfTheAppend) {
  // For 9:30:15.500 the second is 34215 and the fraction is 34215/86400; the half second is
  // dropped. 23:59:59.999 stays 86399/86400 and does not round over into the next day.
  const QTime cases[] = {QTime(18, 0, 0, 999), QTime(9, 30, 15, 500), QTime(23, 59, 59, 999),
                         QTime(0, 0, 0, 1)};
  state->drillTime = 42;
  for (const QTime& now : cases) {
    fakes.clock.set(QDateTime(QDate(2026, 12, 10), now));
    ASSERT_FALSE(appendResult(*state, fakes.services).has_value());
    const QByteArray bytes = fileBytes();
    const ResultRecord r = decodeRecord(bytes.constData() + bytes.size() - kRecordSize);
    const int second = now.hour() * 3600 + now.minute() * 60 + now.second();
    EXPECT_EQ(r.timeOfDay, second / 86400.0) << now.toString().toStdString();
    EXPECT_EQ(platform::timeFromFraction(r.timeOfDay).msec(), 0);
  }
}

TEST_F(Results, OutOfRangeRecordsAreLeftOutWithOneWarning) {
  // Student 5001 or -2 and level 36 or -1 are the four left out; student 4999 and level 35 load in
  // the hand-written test above.
  appendRecords({record(kToday, 1, 1, 40), record(kToday, 5001, 1, 30), record(kToday, -2, 1, 30),
                 record(kToday, 2, 36, 30), record(kToday, 2, -1, 30), record(kToday, 3, 2, 45)});
  const QByteArray before = fileBytes();
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  EXPECT_EQ(state->loadedResults.size(), 2U);
  EXPECT_TRUE(state->resultsWarning.startsWith(QStringLiteral("成績ランダムファイル表示")));
  EXPECT_TRUE(state->resultsWarning.contains(QStringLiteral(" 4 件")));
  const QString first = state->resultsWarning;
  // A second load gives the same warning, not a doubled count, and writes nothing to the file.
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  EXPECT_EQ(state->resultsWarning, first);
  EXPECT_EQ(fileBytes(), before);
}

TEST_F(Results, LargeFilesLoadTheNewest20000Records) {
  QByteArray bytes;
  // Drill time i marks the order, so the newest 20000 of 25000 begin at 25000 - 20000 + 1 = 5001.
  for (int i = 1; i <= 25000; ++i) bytes += encodeRecord(record(kToday, 1 + i % 100, 1, i));
  writeFile(bytes);
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  ASSERT_EQ(state->loadedResults.size(), 20000U);
  EXPECT_EQ(state->loadedResults.front().drillTime, 5001);
  EXPECT_EQ(state->loadedResults.back().drillTime, 25000);
}

TEST_F(Results, PartialTailIsOverwrittenByTheNextAppend) {
  appendRecords({record(kToday, 1, 1, 40)});
  // 20 stray bytes after one record, as a cut-short append leaves them.
  writeFile(fileBytes() + QByteArray(20, 'x'));
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  EXPECT_EQ(state->loadedResults.size(), 1U);
  state->studentIndex = 2;
  state->levelIndex = 1;
  state->drillTime = 33;
  ASSERT_FALSE(appendResult(*state, fakes.services).has_value());
  // The append lands at byte 44, over the stray bytes, so the file holds 2 * 44 bytes, not 44 + 20
  // + 44.
  EXPECT_EQ(fileBytes().size(), 88);
  ASSERT_FALSE(loadResults(*state, fakes.services).has_value());
  EXPECT_EQ(state->loadedResults.back().drillTime, 33);
}

TEST_F(Results, AppendWaitsForALockHeldElsewhere) {
  state->studentIndex = 1;
  state->levelIndex = 1;
  state->drillTime = 40;
  // Eight busy answers cost 2000 ms, so each poll of the lock waits 250 ms.
  fakes.locker.busyAnswers = 8;  // two seconds of another computer writing
  ASSERT_FALSE(appendResult(*state, fakes.services).has_value());
  EXPECT_EQ(fakes.events.waitedMs, 2000);
  EXPECT_EQ(fileBytes().size(), 44);

  // A lock that never frees is given up after kAppendLockWaitMs, overshooting by at most one 250
  // ms poll, and the file keeps its 44 bytes.
  fakes.locker.busyAnswers = 1'000'000;  // never released
  const Status status = appendResult(*state, fakes.services);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->message.contains(path()));
  EXPECT_GE(fakes.events.waitedMs, 2000 + kAppendLockWaitMs);
  EXPECT_LE(fakes.events.waitedMs, 2000 + kAppendLockWaitMs + 250);
  EXPECT_EQ(fileBytes().size(), 44);
}

TEST_F(Results, DamagedFilesNeverCrash) {
  QRandomGenerator random(1234);
  const auto randomBytes = [&random](int n) {
    QByteArray b(n, '\0');
    for (char& c : b) c = static_cast<char>(random.bounded(256));
    return b;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Empty, shorter than one record, 500 random records plus a 17-byte tail, NaN, infinite and huge
  // dates, and the int32 extremes as drill times.
  const QByteArray cases[] = {
      {},
      QByteArray(43, '\xff'),
      randomBytes(44 * 500 + 17),
      encodeRecord(record(nan, 1, 1, 40)) + encodeRecord(record(inf, 1, 1, 40)) +
          encodeRecord(record(1e300, 1, 1, 40)) +
          encodeRecord(record(kToday, 1, 1, -2147483647 - 1)) +
          encodeRecord(record(kToday, 1, 1, 2147483647)),
  };
  for (const QByteArray& bytes : cases) {
    writeFile(bytes);
    // Each must load without error and stay within the 20000-record cap.
    EXPECT_FALSE(loadResults(*state, fakes.services).has_value());
    EXPECT_LE(state->loadedResults.size(), 20000U);
  }
}

// Eight processes appending at once through real whole-file locks.
TEST_F(Results, ConcurrentAppendsLoseAndDuplicateNothing) {
  constexpr int kWorkers = 8;
  constexpr int kEach = 250;
  std::vector<std::unique_ptr<QProcess>> workers;
  for (int w = 1; w <= kWorkers; ++w) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(TAVELO_APPEND_WORKER),
                   {path(), QString::number(w), QString::number(kEach)});
    workers.push_back(std::move(process));
  }
  for (auto& process : workers) {
    ASSERT_TRUE(process->waitForFinished(120'000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
  }
  const QByteArray bytes = fileBytes();
  // 8 workers of 250 records each make 2000 whole records, 88000 bytes, with nothing lost and no
  // record torn by a neighbour.
  ASSERT_EQ(bytes.size(), kWorkers * kEach * 44);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < kWorkers * kEach; ++i) {
    const ResultRecord r = decodeRecord(bytes.constData() + i * 44);
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(std::string(r.siteCode.data(), 5), "54321");
    EXPECT_EQ(std::string(r.pointsText.data(), 5), "0    ");
    // Each worker passes its number as the student and counts the drill time, so a repeated pair
    // means a doubled record.
    EXPECT_TRUE(seen.insert({r.student, r.drillTime}).second) << "duplicate";
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWorkers * kEach));
  // The students run from 1 to 8, one per worker.
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, kWorkers);
}

TEST_F(Results, AWriterKilledMidwayLeavesOnlyWholeRecords) {
  QProcess worker;
  worker.start(QStringLiteral(TAVELO_APPEND_WORKER),
               {path(), QStringLiteral("9"), QStringLiteral("1000000")});
  ASSERT_TRUE(worker.waitForStarted());
  // Waiting for 50 whole records makes sure the kill falls in the middle of the appends.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fileBytes().size() >= 44 * 50; }, 60'000));
  ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
  worker.waitForFinished();
  const QByteArray bytes = fileBytes();
  const qsizetype whole = bytes.size() / 44;
  for (qsizetype i = 0; i < whole; ++i) {
    const ResultRecord r = decodeRecord(bytes.constData() + i * 44);
    ASSERT_EQ(r.student, 9);
    // The drill times count 1, 2, 3, ... with none skipped, so no append was lost before the kill.
    ASSERT_EQ(r.drillTime, i + 1) << "record " << i;
  }
  state->studentIndex = 10;
  state->levelIndex = 3;
  state->drillTime = 77;
  ASSERT_FALSE(appendResult(*state, fakes.services).has_value());
  // The next append starts at a record boundary, over any partial tail, so the file ends with
  // whole + 1 records.
  EXPECT_EQ(fileBytes().size(), (whole + 1) * 44);
  EXPECT_EQ(decodeRecord(fileBytes().constData() + whole * 44).drillTime, 77);
}

}  // namespace
}  // namespace tavelo::storage
