// The technician's share test on this computer's own disk, which every process sees alike
// (the network share's own tests are in tests/network): computers started a second apart
// pass and clear up, files an earlier run left behind start afresh, and a computer that
// gives up still lets the last one remove the files.
#include "maintenance/share_check.h"

#include "demo/demo_installation.h"
#include "platform/headless_services.h"
#include "storage/file_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace tavelo::maintenance {
namespace {

using namespace Qt::Literals::StringLiterals;

// A record of the test's records file: "TVSHARE1", tag, kind (1 start, 2 record, 3 done,
// 4 finished), number, wall-clock seconds, computer.
QByteArray testRecord(quint32 tag, quint32 kind, qint64 written) {
  QByteArray bytes(44, '\0');
  std::memcpy(bytes.data(), "TVSHARE1", 8);
  qToLittleEndian(tag, bytes.data() + 8);
  qToLittleEndian(kind, bytes.data() + 12);
  qToLittleEndian(written, bytes.data() + 20);
  std::memcpy(bytes.data() + 28, "pc99", 4);
  return bytes;
}

// A counter as a run named `run` left it: "TVCOUNT2", value, writer, run, step.
QByteArray counterRecord(qint64 value, quint32 run) {
  QByteArray bytes(44, '\0');
  std::memcpy(bytes.data(), "TVCOUNT2", 8);
  qToLittleEndian(value, bytes.data() + 8);
  qToLittleEndian(run, bytes.data() + 16);
  qToLittleEndian(run, bytes.data() + 20);
  qToLittleEndian<qint64>(value, bytes.data() + 24);
  return bytes;
}

void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList scratchFiles(const QString& folder) {
  return QDir(folder).entryList({u"共有テスト*"_s}, QDir::Files | QDir::Dirs);
}

QString records(const QString& folder) {
  return folder + u"/共有テスト.dat"_s;
}
QString counter(const QString& folder, int number) {
  return folder + u"/共有テストカウンタ%1.dat"_s.arg(number);
}

// Two computers started a second apart, each as the real program: both see the other, lose
// nothing, read every change, pass, and the last removes the files.
TEST(ShareCheck, ComputersStartedASecondApartPassAndClearUp) {
  QTemporaryDir dir;
  ASSERT_FALSE(demo::createDemoInstallation(dir.path(), {}, QDate(2026, 12, 10)).has_value());
  const demo::DemoLayout layout = demo::demoLayout(dir.path());
  const QByteArray results = [&] {
    QFile file(layout.programDataFolder + storage::resultsFileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
  }();
  std::vector<std::unique_ptr<QProcess>> computers;
  for (const char* seconds : {"3", "2"}) {
    if (!computers.empty()) QThread::msleep(1000);
    computers.push_back(std::make_unique<QProcess>());
    computers.back()->start(
        QStringLiteral(TAVELO_CHECK),
        {u"--share-test"_s, u"--seconds"_s, QString::fromLatin1(seconds), layout.programFolder});
    ASSERT_TRUE(computers.back()->waitForStarted());
  }
  for (auto& computer : computers) {
    ASSERT_TRUE(computer->waitForFinished(60'000));
    const QString report = QString::fromUtf8(computer->readAllStandardOutput());
    EXPECT_EQ(computer->exitCode(), 0) << report.toStdString();
    for (const QString& line : {u"すべて 1 回ずつ届きました"_s, u"失われた更新はありません"_s,
                                u"読み出し: ほかのコンピュータの変更はいつも読めました"_s,
                                u"ほかのコンピュータ: 1 台"_s, u"判定: 安全です"_s}) {
      EXPECT_TRUE(report.contains(line)) << report.toStdString();
    }
  }
  EXPECT_EQ(scratchFiles(layout.programDataFolder), QStringList());
  QFile file(layout.programDataFolder + storage::resultsFileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), results);
}

// Files of an earlier run whose computers all finished, or that stopped two minutes ago
// and no longer grow, start afresh: the records are emptied and the counters of that run,
// a partial counter and another program's bytes count as 0.
TEST(ShareCheck, FilesLeftByAnEarlierRunStartAfresh) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const struct {
    const char* what;
    QByteArray records;
  } cases[] = {
      {"every computer finished", testRecord(7, 1, now) + testRecord(7, 2, now) +
                                      testRecord(7, 3, now) + testRecord(7, 4, now)},
      {"abandoned two minutes ago", testRecord(8, 1, now - 120) + testRecord(8, 2, now - 120)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    write(records(dir.path()), c.records);
    write(counter(dir.path(), 1), counterRecord(50, 7) + counterRecord(51, 7));
    write(counter(dir.path(), 2), counterRecord(50, 7).left(20));
    write(counter(dir.path(), 3), QByteArray(44, 'x'));
    platform::HeadlessServices headless;
    QString report;
    const ShareTestOutcome outcome = runShareTest({dir.path(), 1, 1}, headless.services, report);
    EXPECT_TRUE(outcome.recordsSafe) << report.toStdString();
    EXPECT_TRUE(outcome.counterSafe) << report.toStdString();
    EXPECT_FALSE(outcome.shared);
    for (const QString& line :
         {u"前のテストのファイルが残っていたので、初めからやり直しました"_s,
          u"失われた更新はありません"_s, u"読み出し: ほかのコンピュータの変更はいつも読めました"_s,
          u"判定: 共有されていません"_s}) {
      EXPECT_TRUE(report.contains(line)) << report.toStdString();
    }
    EXPECT_EQ(scratchFiles(dir.path()), QStringList());
  }
}

// A computer that cannot go on (a counter it cannot open) says so, and still marks itself
// done and finished, so that it (here the last) removes the files.
TEST(ShareCheck, AComputerThatGivesUpStillLetsTheFilesBeRemoved) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"共有テストカウンタ2.dat"_s));
  platform::HeadlessServices headless;
  QString report;
  const ShareTestOutcome outcome = runShareTest({dir.path(), 3, 1}, headless.services, report);
  EXPECT_FALSE(outcome.safe());
  EXPECT_TRUE(report.contains(u"判定: 共有テストを最後まで行えませんでした"_s))
      << report.toStdString();
  EXPECT_EQ(scratchFiles(dir.path()), QStringList{u"共有テストカウンタ2.dat"_s});
}

}  // namespace
}  // namespace tavelo::maintenance
