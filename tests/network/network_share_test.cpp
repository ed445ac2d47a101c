// The results file on a real network file system: a GlusterFS volume mounted twice, mount A
// and mount B standing for two classroom computers with their own client caches
// (tests/network/glusterfs-share.sh). "caching" is GlusterFS as installed; "coherent" has
// the client caches off. The real storage code runs in real processes on both mounts.
#include "core/shared_state.h"
#include "platform/headless_services.h"
#include "storage/file_names.h"
#include "storage/results_edit.h"
#include "storage/results_file.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace tavelo::storage {
namespace {

using namespace Qt::Literals::StringLiterals;

// The state folder the share's start-up left for this run.
QString shareState() {
  return QStringLiteral(TAVELO_NETWORK_SHARE);
}

class NetworkShare : public ::testing::Test {
 protected:
  // Mount A and mount B of one configuration, each with a folder of this test's own on the
  // share (made through A, removed afterwards).
  struct Mounts {
    QString a;
    QString b;
    QString server;  // the same folder on the brick, as the server holds it
  };

  Mounts use(const QString& kind) {
    const QString state = shareState();
    QFile env(state + u"/env"_s);
    if (!env.open(QIODevice::ReadOnly)) return {};
    std::map<QString, QString> mounts;
    for (const QByteArray& line : env.readAll().split('\n')) {
      const qsizetype equals = line.indexOf('=');
      if (equals > 0)
        mounts[QString::fromUtf8(line.left(equals))] = QString::fromUtf8(line.mid(equals + 1));
    }
    const QString name =
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const QString folder =
        u"/"_s + name + u'-' + QString::number(QRandomGenerator::global()->generate());
    Mounts m{mounts[kind + u"_a"_s] + folder + u'/', mounts[kind + u"_b"_s] + folder + u'/',
             mounts[kind + u"_brick"_s] + folder + u'/'};
    EXPECT_TRUE(QDir().mkpath(m.a));
    folders_.push_back(m.a);
    return m;
  }

  void SetUp() override {
    const QString state = shareState();
    QFile skip(state + u"/skip"_s);
    if (skip.open(QIODevice::ReadOnly)) {
      GTEST_SKIP() << "no network share here: " << skip.readAll().trimmed().toStdString();
    }
    if (!QFile::exists(state + u"/env"_s)) {
      GTEST_SKIP() << "the network share was not started (run through ctest, which starts it)";
    }
  }
  void TearDown() override {
    for (const QString& folder : folders_) QDir(folder).removeRecursively();
  }

  static QString results(const QString& folder) { return folder + resultsFileName(); }
  static QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  static ResultRecord record(int student, int level, int time) {
    ResultRecord r;
    r.date = 46366;
    r.timeOfDay = 0.5;
    r.student = static_cast<qint16>(student);
    r.level = static_cast<qint16>(level);
    r.drillTime = time;
    return r;
  }
  static std::unique_ptr<QProcess> start(const char* program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(process->waitForStarted());
    return process;
  }
  static void finish(std::vector<std::unique_ptr<QProcess>>& processes) {
    for (auto& p : processes) {
      ASSERT_TRUE(p->waitForFinished(120'000));
      EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
  }
  // (student, drill time) of every record; fails on a partial record or a doubled one.
  static std::set<std::pair<int, int>> distinct(const QByteArray& bytes) {
    EXPECT_EQ(bytes.size() % kRecordSize, 0);
    std::set<std::pair<int, int>> seen;
    for (qsizetype at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
      const ResultRecord r = decodeRecord(bytes.constData() + at);
      EXPECT_TRUE(seen.insert({r.student, r.drillTime}).second)
          << "record " << at / kRecordSize + 1 << " doubled";
    }
    return seen;
  }
  // The real services of a classroom computer, for the storage routines run in this process.
  platform::HeadlessServices headless;
  std::vector<QString> folders_;
};

// 8 processes, 4 through each mount, append 250 records each: all 2000 arrive once, also
// where each mount caches the file's length. What arrived is read from the server's brick: a
// caching mount's own page cache still holds each of its records where it thought the end was.
TEST_F(NetworkShare, AppendsFromBothMountsLoseNothingOnEitherConfiguration) {
  for (const QString& kind : {u"caching"_s, u"coherent"_s}) {
    SCOPED_TRACE(kind.toStdString());
    const Mounts m = use(kind);
    std::vector<std::unique_ptr<QProcess>> appenders;
    for (int w = 1; w <= 8; ++w) {
      appenders.push_back(
          start(TAVELO_APPEND_WORKER, {results(w <= 4 ? m.a : m.b), QString::number(w), u"250"_s}));
    }
    finish(appenders);
    EXPECT_EQ(distinct(bytesOf(results(m.server))).size(), 2000U);
  }
}

// An eraser through B while appenders write through both mounts: every appended record
// arrives once, every record to erase goes, the others stay in order.
TEST_F(NetworkShare, AppendsWhileAnEraserOnBRewritesLoseNothing) {
  const Mounts m = use(u"coherent"_s);
  QByteArray seeded;
  for (int k = 1; k <= 100; ++k) {
    seeded += encodeRecord(record(5000, 1, k));
    seeded += encodeRecord(record(4999, 1, k));
  }
  write(results(m.a), seeded);
  std::vector<std::unique_ptr<QProcess>> appenders;
  auto eraser = start(TAVELO_ERASE_WORKER, {results(m.b), u"drain"_s, u"5000"_s});
  for (int w = 1; w <= 4; ++w) {
    appenders.push_back(
        start(TAVELO_APPEND_WORKER, {results(w % 2 ? m.a : m.b), QString::number(w), u"150"_s}));
  }
  finish(appenders);
  ASSERT_TRUE(eraser->waitForFinished(120'000));
  ASSERT_EQ(eraser->exitCode(), 0) << eraser->readAllStandardError().toStdString();
  EXPECT_EQ(eraser->readAllStandardOutput().trimmed(), "100");

  int kept = 0;
  int appended = 0;
  for (const auto& [student, time] : distinct(bytesOf(results(m.a)))) {
    ASSERT_NE(student, 5000);
    (student == 4999 ? kept : appended)++;
  }
  EXPECT_EQ(kept, 100);
  EXPECT_EQ(appended, 600);
}

// An eraser killed by SIGKILL mid-rewrite on A: the next append, through B, rolls the
// journal back first, so the file holds the records before the erase or after it.
TEST_F(NetworkShare, AnEraserKilledOnAIsRolledBackByAnAppendThroughB) {
  const Mounts m = use(u"coherent"_s);
  QByteArray old;
  for (int k = 1; k <= 300; ++k) old += encodeRecord(record(7, 1, k));
  int sawOld = 0;
  int sawNew = 0;
  // The steps of an erase of 300 records: journal header, journal part, journal synced, its
  // entry synced, records written, file truncated, file synced, journal deleted (only the
  // last leaves the erase done).
  for (int killAt = 0; killAt < 8; ++killAt) {
    write(results(m.a), old);
    auto eraser =
        start(TAVELO_ERASE_WORKER, {results(m.a), u"step"_s, QString::number(killAt), u"2"_s});
    ASSERT_TRUE(eraser->waitForFinished(30'000));
    ASSERT_EQ(eraser->exitStatus(), QProcess::CrashExit)
        << eraser->readAllStandardError().toStdString();
    auto appender = start(TAVELO_APPEND_WORKER, {results(m.b), u"8"_s, u"1"_s});
    ASSERT_TRUE(appender->waitForFinished(30'000));
    ASSERT_EQ(appender->exitCode(), 0) << appender->readAllStandardError().toStdString();

    const QByteArray bytes = bytesOf(results(m.b));
    ASSERT_GE(bytes.size(), kRecordSize);
    EXPECT_EQ(decodeRecord(bytes.constData() + bytes.size() - kRecordSize).student, 8);
    const QByteArray rest = bytes.left(bytes.size() - kRecordSize);
    const QByteArray erased = old.left(kRecordSize) + old.mid(2 * kRecordSize);
    ASSERT_TRUE(rest == old || rest == erased) << "killed after step " << killAt;
    (rest == old ? sawOld : sawNew)++;
    EXPECT_FALSE(QFile::exists(resultsJournalPath(results(m.a))));
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// The records editor on A and on B in turn changes the same record: each sees the other's
// change (a change built on another computer's old bytes would be refused or undo it).
TEST_F(NetworkShare, RecordChangesFromBothMountsInTurnSeeEachOther) {
  const Mounts m = use(u"coherent"_s);
  write(results(m.a), encodeRecord(record(1, 2, 0)) + encodeRecord(record(2, 2, 0)));
  std::array<std::unique_ptr<SharedState>, 2> computers{std::make_unique<SharedState>(),
                                                        std::make_unique<SharedState>()};
  computers[0]->programDataFolder = m.a;
  computers[1]->programDataFolder = m.b;
  for (int turn = 1; turn <= 20; ++turn) {
    SharedState& computer = *computers[static_cast<std::size_t>(turn % 2)];
    auto records = readAllRecords(computer, headless.services);
    ASSERT_TRUE(records.ok()) << records.error().message.toStdString();
    ASSERT_EQ(records->size(), 2U);
    // The other computer's last change is what this one reads.
    ASSERT_EQ((*records)[0].drillTime, turn - 1) << "turn " << turn;
    const Status changed = changeRecord(computer, headless.services, 1, (*records)[0], 1, turn);
    ASSERT_FALSE(changed) << changed->message.toStdString();
  }
  const QByteArray bytes = bytesOf(results(m.a));
  EXPECT_EQ(decodeRecord(bytes.constData()).drillTime, 20);
  EXPECT_EQ(decodeRecord(bytes.constData() + kRecordSize).student, 2);
}

// A reader on B while A erases record 1 again and again: every read is whole and in order,
// never a record seen twice or one torn between two rewrites.
TEST_F(NetworkShare, AReaderOnBNeverSeesARecordTwiceOrTorn) {
  const Mounts m = use(u"coherent"_s);
  QByteArray seeded;
  for (int k = 1; k <= 3000; ++k) seeded += encodeRecord(record(7, 1, k));
  write(results(m.a), seeded);
  auto reader = std::make_unique<SharedState>();
  reader->programDataFolder = m.b;
  auto eraser = start(TAVELO_ERASE_WORKER, {results(m.a), u"loop"_s});
  int reads = 0;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 3000) {
    auto records = readAllRecords(*reader, headless.services);
    ++reads;
    ASSERT_TRUE(records.ok()) << records.error().message.toStdString();
    for (std::size_t i = 0; i < records->size(); ++i) {
      const ResultRecord& r = (*records)[i];
      ASSERT_EQ(r.student, 7) << "read " << reads << ", record " << i + 1;
      if (i > 0) {
        ASSERT_EQ(r.drillTime, (*records)[i - 1].drillTime + 1) << "read " << reads;
      }
    }
  }
  eraser->kill();
  eraser->waitForFinished();
  EXPECT_GT(reads, 3);
}

// The technician's share test, run as the real program on "two computers" at once: the
// coherent configuration passes, the caching one fails on the records editor's changes
// (its computers take turns so that each read follows the other's change: every run of the
// caching volume loses updates, not only an unlucky one), and neither stops midway.
TEST_F(NetworkShare, TheShareTestTellsTheConfigurationsApart) {
  for (const QString& kind : {u"coherent"_s, u"caching"_s}) {
    SCOPED_TRACE(kind.toStdString());
    const Mounts m = use(kind);
    // Two installations on this computer's disk whose path files name the share's data root
    // through mount A and through mount B.
    QTemporaryDir local;
    ASSERT_TRUE(QDir(m.a).mkpath(u"data/tavelo"_s));
    write(m.a + u"data/"_s + sharedConfigFileName(),
          encodeSjis(formatLine({u"4"_s}) + formatLine({u"12345みどり教室"_s}) +
                     formatLine({u"0"_s}) + formatLine({u"0"_s}) + formatLine({u"0"_s}) +
                     formatLine({u"1234"_s}) + formatLine({}) + formatLine({}) + formatLine({}) +
                     formatLine({})));
    std::vector<std::unique_ptr<QProcess>> computers;
    for (const QString& mount : {m.a, m.b}) {
      const QString parent = local.path() + u'/' + QString::number(computers.size()) + u'/';
      ASSERT_TRUE(QDir().mkpath(parent + u"tavelo"_s));
      QString pathFile = formatLine({mount + u"data/"_s});
      for (int i = 2; i <= 10; ++i) pathFile += formatLine({});
      write(parent + pathFileName(), encodeSjis(pathFile));
      computers.push_back(
          start(TAVELO_CHECK, {u"--share-test"_s, u"--seconds"_s, u"4"_s, parent + u"tavelo"_s}));
    }
    std::vector<QString> reports;
    std::vector<int> statuses;
    for (auto& computer : computers) {
      ASSERT_TRUE(computer->waitForFinished(120'000));
      reports.push_back(QString::fromUtf8(computer->readAllStandardOutput()));
      statuses.push_back(computer->exitCode());
      std::cout << reports.back().toStdString();
    }
    for (std::size_t i = 0; i < reports.size(); ++i) {
      const QString& report = reports[i];
      EXPECT_TRUE(report.contains(u"すべて 1 回ずつ届きました"_s)) << report.toStdString();
      EXPECT_TRUE(report.contains(u"ほかのコンピュータ: 1 台"_s)) << report.toStdString();
      EXPECT_FALSE(report.contains(u"最後まで行えませんでした"_s)) << report.toStdString();
      if (kind == u"coherent"_s) {
        EXPECT_EQ(statuses[i], 0) << report.toStdString();
        EXPECT_TRUE(report.contains(u"判定: 安全です"_s)) << report.toStdString();
      } else {
        EXPECT_EQ(statuses[i], 1) << report.toStdString();
        EXPECT_TRUE(report.contains(u"記録の変更（データ変更）は安全ではありません"_s))
            << report.toStdString();
      }
    }
    // The scratch files are gone; the results file was never made.
    EXPECT_EQ(QDir(m.a + u"data/tavelo"_s).entryList(QDir::Files), QStringList());
  }
}

}  // namespace
}  // namespace tavelo::storage
