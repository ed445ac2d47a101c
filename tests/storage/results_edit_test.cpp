#include "results_fixture.h"

#include "storage/backup.h"
#include "storage/file_names.h"
#include "storage/results_edit.h"
#include "storage/sjis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <sys/stat.h>
#include <csignal>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>

namespace tavelo::storage {
namespace {

using namespace Qt::Literals::StringLiterals;

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Thrown by a hook: the rewrite stops right there, as if the computer had died.
struct Crash : std::runtime_error {
  Crash() : std::runtime_error("crash") {}
};

class ResultsEdit : public testing::ResultsFixture {
 protected:
  QString journal() const { return state->programDataFolder + resultsTempFileName(); }
  QStringList backups() const {
    return QDir(backupFolder(state->programDataFolder))
        .entryList({u"成績累積データ_*.dat"_s}, QDir::Files, QDir::Name);
  }
  QString auditLog() const { return decodeSjis(readBytes(auditLogPath(state->programDataFolder))); }
  // Records 1..n, record k: student k, level k % 3 (so every third has level 0), time 10k.
  QByteArray numbered(int n) const {
    QByteArray bytes;
    for (int k = 1; k <= n; ++k) bytes += encodeRecord(record(kToday, k, k % 3, 10 * k));
    return bytes;
  }
  ResultRecord at(int number) const {
    return decodeRecord(fileBytes().constData() + (number - 1) * kRecordSize);
  }
  // The file with record `number` taken out.
  static QByteArray without(const QByteArray& bytes, int number) {
    return bytes.left((number - 1) * kRecordSize) + bytes.mid(number * kRecordSize);
  }
  // The names of the steps of erasing record `number` from a file of `records` records.
  std::vector<std::string> eraseSteps(int records, int number) {
    writeFile(numbered(records));
    std::vector<std::string> steps;
    EXPECT_FALSE(eraseRecord(*state, fakes.services, number, at(number),
                             [&](const char* s) { steps.emplace_back(s); }));
    return steps;
  }
};

TEST_F(ResultsEdit, ChangeKeepsEveryOtherByteAndIsBackedUpAndLogged) {
  // Every byte of the record set to something of its own.
  QByteArray odd(kRecordSize, '\0');
  for (int i = 0; i < kRecordSize; ++i) odd[i] = static_cast<char>(0x41 + i);
  ResultRecord shown = decodeRecord(odd.constData());
  shown.date = kToday;  // a real date, for the edit log
  shown.timeOfDay = 0.25;
  const QByteArray before = numbered(2) + encodeRecord(shown) + numbered(1) + "partial";
  writeFile(before);

  ASSERT_FALSE(changeRecord(*state, fakes.services, 3, shown, 4321, 99999));
  // Only bytes 16-17 (student) and 20-23 (time) of record 3 differ.
  QByteArray expected = before;
  const qint16 student = 4321;
  const qint32 time = 99999;
  std::memcpy(expected.data() + 2 * kRecordSize + 16, &student, 2);
  std::memcpy(expected.data() + 2 * kRecordSize + 20, &time, 4);
  EXPECT_EQ(fileBytes(), expected);
  EXPECT_EQ(at(3).student, 4321);
  EXPECT_EQ(at(3).drillTime, 99999);

  ASSERT_EQ(backups().size(), 1);
  EXPECT_EQ(readBytes(backupFolder(state->programDataFolder) + u'/' + backups().front()), before);
  EXPECT_TRUE(auditLog().endsWith(
      u"\t成績累積データ.dat 3件目 変更\t2026/12/10 6:00:00 レベル%1 番号%2 %3秒 教室%4\t"
      "2026/12/10 6:00:00 レベル%1 番号4321 99999秒 教室%4\r\n"_s.arg(shown.level)
          .arg(shown.student)
          .arg(shown.drillTime)
          .arg(QString::fromLatin1(odd.mid(24, 5)))))
      << auditLog().toStdString();
  EXPECT_FALSE(QFile::exists(journal()));
}

TEST_F(ResultsEdit, EraseMovesTheLaterRecordsUpAndKeepsLevelZero) {
  struct Case {
    int records;
    int number;
  };
  for (const Case c : {Case{5, 2}, Case{5, 5}, Case{5, 1}, Case{1, 1}, Case{6, 3}}) {
    const QByteArray before = numbered(c.records);
    writeFile(before);
    ASSERT_FALSE(eraseRecord(*state, fakes.services, c.number, at(c.number)));
    EXPECT_EQ(fileBytes(), without(before, c.number)) << c.records << " " << c.number;
    EXPECT_FALSE(QFile::exists(journal()));
  }
  // A partial record at the end (a crashed append) goes with the erase. The file stays the
  // one that other computers hold open: a descriptor opened before sees the new content.
  writeFile(numbered(3) + "xyz");
  QFile heldOpen(path());
  ASSERT_TRUE(heldOpen.open(QIODevice::ReadOnly));
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);
  ASSERT_FALSE(eraseRecord(*state, fakes.services, 2, at(2)));
  EXPECT_EQ(fileBytes(), without(numbered(3), 2));
  EXPECT_EQ(heldOpen.readAll(), without(numbered(3), 2));
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(backups().size(), 6);
  EXPECT_EQ(auditLog().count(u"消去"_s), 12);  // subject and new value of six lines
}

TEST_F(ResultsEdit, ARecordThatMovedMeanwhileIsNeitherChangedNorErased) {
  const QByteArray before = numbered(4);
  writeFile(before);
  const ResultRecord shown = at(2);
  // Another computer erased record 1: record 2 is now what was record 3.
  writeFile(without(before, 1));
  const QByteArray moved = fileBytes();
  for (const Status& status : {changeRecord(*state, fakes.services, 2, shown, 7, 70),
                               eraseRecord(*state, fakes.services, 2, shown),
                               eraseRecord(*state, fakes.services, 4, shown),
                               eraseRecord(*state, fakes.services, 0, shown)}) {
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->message.contains(u"ほかのコンピュータで変更または消去されました"_s));
  }
  EXPECT_EQ(fileBytes(), moved);
  EXPECT_TRUE(backups().isEmpty());
}

// A rewrite stopped after any of its steps is undone by whichever locked routine comes next
// (or, for readers, by the lock they take when they see a journal); only after the journal
// is deleted does the new content stand.
TEST_F(ResultsEdit, AnInterruptedEraseIsRolledBackByTheNextRoutine) {
  const std::vector<std::string> steps = eraseSteps(2000, 2);
  ASSERT_EQ(steps.back(), "journal deleted");
  // 88 KB of records: the journal and the move go to disk in pieces.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "records written"), 2);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "journal part written"), 2);

  const QByteArray old = numbered(2000);
  const QByteArray erased = without(old, 2);
  using Routine = std::function<void()>;
  const std::pair<const char*, Routine> routines[] = {
      {"append",
       [&] {
         state->studentIndex = 9;
         state->levelIndex = 1;
         state->drillTime = 9;
         ASSERT_FALSE(appendResult(*state, fakes.services));
         writeFile(fileBytes().left(fileBytes().size() - kRecordSize));  // drop it again
       }},
      {"load", [&] { ASSERT_FALSE(loadResults(*state, fakes.services)); }},
      {"read", [&] { ASSERT_TRUE(readAllRecords(*state, fakes.services).ok()); }},
      // The editor's writes check the record against what it showed before the crash.
      {"change",
       [&] {
         const ResultRecord first = decodeRecord(old.constData());
         ASSERT_FALSE(changeRecord(*state, fakes.services, 1, first, first.student, 5));
         ASSERT_FALSE(
             changeRecord(*state, fakes.services, 1, at(1), first.student, first.drillTime));
       }},
      {"erase",
       [&] {
         ASSERT_FALSE(eraseRecord(*state, fakes.services, 1, decodeRecord(old.constData())));
         writeFile(old.left(kRecordSize) + fileBytes());  // put it back to compare
       }},
  };
  for (std::size_t k = 0; k < steps.size(); ++k) {
    for (const auto& [name, next] : routines) {
      writeFile(old);
      std::size_t seen = 0;
      EXPECT_THROW((void)eraseRecord(*state, fakes.services, 2, at(2),
                                     [&](const char*) {
                                       if (seen++ == k) throw Crash();
                                     }),
                   Crash);
      next();
      const bool last = k + 1 == steps.size();
      EXPECT_EQ(fileBytes(), last ? erased : old)
          << "after " << steps[k] << " (" << k << "), " << name;
      EXPECT_FALSE(QFile::exists(journal())) << steps[k] << ", " << name;
    }
  }
}

TEST_F(ResultsEdit, AnInterruptedChangeIsRolledBack) {
  const QByteArray old = numbered(5);
  std::vector<std::string> steps;
  writeFile(old);
  ASSERT_FALSE(changeRecord(*state, fakes.services, 4, at(4), 1, 1,
                            [&](const char* s) { steps.emplace_back(s); }));
  const QByteArray changed = fileBytes();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    writeFile(old);
    std::size_t seen = 0;
    EXPECT_THROW((void)changeRecord(*state, fakes.services, 4, at(4), 1, 1,
                                    [&](const char*) {
                                      if (seen++ == k) throw Crash();
                                    }),
                 Crash);
    ASSERT_FALSE(recoverResultsFile(*state, fakes.services));
    EXPECT_EQ(fileBytes(), k + 1 == steps.size() ? changed : old) << steps[k];
  }
}

// A journal of ours (it carries the mark) that does not check out was written before the
// file changed: it is removed and the file is left alone.
TEST_F(ResultsEdit, AnIncompleteOrDamagedJournalIsRemovedUnused) {
  const QByteArray old = numbered(20);
  writeFile(old);
  EXPECT_THROW((void)eraseRecord(*state, fakes.services, 3, at(3),
                                 [](const char* step) {
                                   if (std::string(step) == "journal synced") throw Crash();
                                 }),
               Crash);
  const QByteArray whole = readBytes(journal());
  ASSERT_EQ(whole.size(), 64 + 18 * kRecordSize);
  QByteArray flipped = whole;
  flipped[100] = static_cast<char>(flipped[100] ^ 1);
  QByteArray longer = whole;
  longer[24] = static_cast<char>(longer[24] + 1);  // claims one byte more than it holds
  const QByteArray damaged[] = {whole.left(10), whole.left(64), whole.left(whole.size() - 1),
                                flipped, longer};
  // The results file as a half-done erase would leave it, if the journal were believed.
  const QByteArray halfDone = without(old, 3) + old.right(kRecordSize);
  for (const QByteArray& journalBytes : damaged) {
    writeFile(halfDone);
    writeBytes(journal(), journalBytes);
    ASSERT_FALSE(loadResults(*state, fakes.services));
    EXPECT_EQ(fileBytes(), halfDone) << journalBytes.size();
    EXPECT_FALSE(QFile::exists(journal()));
  }
  // The whole journal rolls back.
  writeBytes(journal(), whole);
  ASSERT_FALSE(recoverResultsFile(*state, fakes.services));
  EXPECT_EQ(fileBytes(), old);
}

TEST_F(ResultsEdit, AnotherProgramsCopyUnderTheJournalsNameIsNeverTouched) {
  // An older program copies the records to the same name while it rebuilds the file; cut
  // short, that copy may be the only one. Loading and appending leave it as it is, and no
  // rewrite starts (which would overwrite it) until a teacher has looked at it. So does a
  // copy that is still being written (shorter than the mark) or whose first record has the
  // date 0 (eight zero bytes), whatever a crashed journal of ours might look like.
  QByteArray dateZero = numbered(7);
  std::fill_n(dateZero.begin(), 8, '\0');
  const QByteArray copies[] = {numbered(7), dateZero, numbered(7).left(5), {}};
  for (const QByteArray& copy : copies) {
    writeFile(numbered(3));
    writeBytes(journal(), copy);
    ASSERT_FALSE(loadResults(*state, fakes.services));
    state->studentIndex = 1;
    state->levelIndex = 1;
    state->drillTime = 30;
    ASSERT_FALSE(appendResult(*state, fakes.services));
    EXPECT_EQ(fileBytes().size(), 4 * kRecordSize) << copy.size();
    const Status erased = eraseRecord(*state, fakes.services, 2, at(2));
    ASSERT_TRUE(erased.has_value()) << copy.size();
    EXPECT_TRUE(erased->message.contains(journal()));
    EXPECT_EQ(fileBytes().size(), 4 * kRecordSize);
    EXPECT_EQ(readBytes(journal()), copy) << copy.size();
    ASSERT_TRUE(QFile::remove(journal()));
  }
}

// A pipe under the journal's name (or the results file's) never stops a reader or a writer:
// it is nobody's journal and no results file.
TEST_F(ResultsEdit, APipeUnderTheJournalsNameIsLeftAloneWithoutWaiting) {
  writeFile(numbered(3));
  ASSERT_EQ(::mkfifo(QFile::encodeName(journal()).constData(), 0644), 0);
  ASSERT_FALSE(loadResults(*state, fakes.services));
  EXPECT_EQ(state->loadedResults.size(), 2U);  // record 3 has level 0
  EXPECT_TRUE(eraseRecord(*state, fakes.services, 2, at(2)).has_value());
  EXPECT_EQ(fileBytes(), numbered(3));
  EXPECT_TRUE(QFileInfo(journal()).exists());
  ASSERT_TRUE(QFile::remove(journal()));

  // A pipe in the results file's place: every reader and writer says so at once.
  ASSERT_TRUE(QFile::remove(path()));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0644), 0);
  const Status loaded = loadResults(*state, fakes.services);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(loaded->message.contains(QStringLiteral("通常のファイルではありません")));
  state->studentIndex = 1;
  state->levelIndex = 1;
  EXPECT_TRUE(appendResult(*state, fakes.services).has_value());
  EXPECT_FALSE(readAllRecords(*state, fakes.services).ok());
}

// Real processes killed by SIGKILL between any two steps of an erase: after the next locked
// routine the file holds the records before the erase or after it, never a lost or doubled
// record.
TEST_F(ResultsEdit, AnEraserKilledAtAnyStepLeavesTheOldOrTheNewRecords) {
  // Records 1..500 of 2000 all take the same steps: two pieces of journal, two of moves.
  constexpr int kRecords = 2000;
  constexpr int kErasable = 500;
  const auto steps = static_cast<int>(eraseSteps(kRecords, 1).size());
  ASSERT_EQ(eraseSteps(kRecords, kErasable), eraseSteps(kRecords, 1));
  const QByteArray old = numbered(kRecords);
  QRandomGenerator random(20261210);
  int sawOld = 0;
  int sawNew = 0;
  for (int run = 0; run < 100; ++run) {
    writeFile(old);
    const int number = 1 + static_cast<int>(random.bounded(kErasable));
    const int killAt = run % steps;
    QProcess worker;
    worker.start(QStringLiteral(TAVELO_ERASE_WORKER),
                 {path(), u"step"_s, QString::number(killAt), QString::number(number)});
    ASSERT_TRUE(worker.waitForFinished(30'000));
    ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit)
        << worker.readAllStandardError().toStdString();
    // The next routine to take the lock: an append.
    state->studentIndex = 4999;
    state->levelIndex = 1;
    state->drillTime = run;
    ASSERT_FALSE(appendResult(*state, fakes.services));
    const QByteArray bytes = fileBytes();
    const QByteArray appended = bytes.right(kRecordSize);
    ASSERT_EQ(decodeRecord(appended.constData()).drillTime, run);
    const QByteArray rest = bytes.left(bytes.size() - kRecordSize);
    ASSERT_TRUE(rest == old || rest == without(old, number))
        << "run " << run << ", killed after step " << killAt << ", " << rest.size() << " bytes";
    (rest == old ? sawOld : sawNew)++;
    ASSERT_FALSE(QFile::exists(journal()));
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  // Every backup left behind is a whole copy of the file.
  EXPECT_LE(backups().size(), kBackupsKept);
  for (const QString& name : backups()) {
    EXPECT_EQ(readBytes(backupFolder(state->programDataFolder) + u'/' + name), old)
        << name.toStdString();
  }
}

// The same, killed from outside at a random moment while it erases record 1 again and again:
// the file is always the original with its first k records erased, for some k.
TEST_F(ResultsEdit, AnEraserKilledAtARandomMomentLeavesWholeErases) {
  constexpr int kRecords = 400;
  const QByteArray old = numbered(kRecords);
  QRandomGenerator random(1210);
  for (int run = 0; run < 20; ++run) {
    writeFile(old);
    QProcess worker;
    worker.start(QStringLiteral(TAVELO_ERASE_WORKER), {path(), u"loop"_s});
    ASSERT_TRUE(worker.waitForReadyRead(30'000)) << worker.readAllStandardError().toStdString();
    QThread::usleep(random.bounded(40'000));
    ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
    worker.waitForFinished();
    ASSERT_FALSE(recoverResultsFile(*state, fakes.services));
    const QByteArray bytes = fileBytes();
    ASSERT_EQ(bytes.size() % kRecordSize, 0);
    ASSERT_EQ(bytes, old.right(bytes.size())) << "run " << run;
  }
}

// Four computers append while a fifth erases one record after another.
TEST_F(ResultsEdit, AppendsWhileAnotherComputerErasesLoseNothing) {
  constexpr int kAppenders = 4;
  constexpr int kEach = 150;
  constexpr int kToErase = 5000;  // the student whose records are erased
  constexpr int kKept = 4999;
  QByteArray seeded;
  for (int k = 1; k <= 120; ++k) {
    seeded += encodeRecord(record(kToday, kToErase, 1, k));
    seeded += encodeRecord(record(kToday, kKept, k % 2, k));  // level 0 too
  }
  writeFile(seeded);

  QProcess eraser;
  eraser.start(QStringLiteral(TAVELO_ERASE_WORKER),
               {path(), u"drain"_s, QString::number(kToErase)});
  std::vector<std::unique_ptr<QProcess>> appenders;
  for (int w = 1; w <= kAppenders; ++w) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(TAVELO_APPEND_WORKER),
                   {path(), QString::number(w), QString::number(kEach)});
    appenders.push_back(std::move(process));
  }
  for (auto& process : appenders) {
    ASSERT_TRUE(process->waitForFinished(120'000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
  }
  ASSERT_TRUE(eraser.waitForFinished(120'000));
  ASSERT_EQ(eraser.exitCode(), 0) << eraser.readAllStandardError().toStdString();
  EXPECT_EQ(eraser.readAllStandardOutput().trimmed(), "120");

  const QByteArray bytes = fileBytes();
  ASSERT_EQ(bytes.size() % kRecordSize, 0);
  std::set<std::pair<int, int>> appended;
  int kept = 0;
  for (qsizetype i = 0; i < bytes.size() / kRecordSize; ++i) {
    const ResultRecord r = decodeRecord(bytes.constData() + i * kRecordSize);
    ASSERT_NE(r.student, kToErase);
    if (r.student == kKept) {
      EXPECT_EQ(r.drillTime, ++kept);  // in their order, none lost
      EXPECT_EQ(r.level, kept % 2);
    } else {
      EXPECT_TRUE(appended.insert({r.student, r.drillTime}).second) << "doubled";
    }
  }
  EXPECT_EQ(kept, 120);
  EXPECT_EQ(appended.size(), static_cast<std::size_t>(kAppenders * kEach));
  EXPECT_EQ(backups().size(), kBackupsKept);
  EXPECT_EQ(auditLog().count(u"件目 消去"_s), 120);
}

TEST_F(ResultsEdit, AReaderNeverSeesAnotherComputersEraseHalfDone) {
  // Another process erases record 1 again and again while this one reads the whole file:
  // every read is whole and in order (times 1, 2, 3, ... from some record on), never a
  // record seen twice or a failed read.
  QByteArray seeded;
  for (int k = 1; k <= 20000; ++k) seeded += encodeRecord(record(kToday, 7, 1, k));
  writeFile(seeded);
  QProcess eraser;
  eraser.start(QStringLiteral(TAVELO_ERASE_WORKER), {path(), u"loop"_s});
  ASSERT_TRUE(eraser.waitForStarted());
  int reads = 0;
  QElapsedTimer clock;
  clock.start();
  // At least ten whole reads, however slow this build reads (an instrumented one, a busy
  // machine).
  while (clock.elapsed() < 1500 || reads < 10) {
    auto records = readAllRecords(*state, fakes.services);
    ++reads;
    ASSERT_TRUE(records.ok()) << records.error().message.toStdString();
    for (std::size_t i = 1; i < records->size(); ++i) {
      ASSERT_EQ((*records)[i].drillTime, (*records)[i - 1].drillTime + 1) << "read " << reads;
    }
  }
  eraser.kill();
  eraser.waitForFinished();
  EXPECT_GT(eraser.readAllStandardOutput().count("erased"), 0);  // the reads met erases
}

}  // namespace
}  // namespace tavelo::storage
