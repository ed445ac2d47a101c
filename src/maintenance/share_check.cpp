#include "maintenance/share_check.h"

#include "core/shared_state.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/headless_services.h"
#include "platform/services.h"
#include "storage/configuration.h"
#include "storage/file_names.h"
#include "storage/outbox.h"
#include "storage/results_file.h"
#include "storage/results_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace tavelo::maintenance {

namespace {

using storage::kRecordSize;
using storage::LockedResultsFile;

// How the test catches a client cache that answers reads under the lock.
//
// A share's client may keep a file's length and bytes for a moment after it last asked the
// server: GlusterFS as installed keeps them for a second (its metadata cache, and its
// small-file cache, which fetches a whole small file when the client looks its name up).
// Such a cache fools the records editor's case: a computer that left the file alone for a
// while looks at it, another computer changes it, and the first reads it under the lock
// and writes back what it built on the old bytes. Computers that change one counter as
// fast as they can keep their own caches fresh and meet that case only by chance.
//
// So the computers take turns through kCounterFiles counter files, visited in order. Each
// counter record holds its value, the computer that wrote it last and the step of that
// write. A computer whose file shows an older step is the first at this step: it holds the
// file's lock for kHoldMs (appending drill records meanwhile) before it adds one. A
// computer whose file shows this step or a later one is behind: it takes that step, adds
// one at once and goes on, so that it reaches its next file while the first computer holds
// it, looks the file up then, waits for the lock and reads right after the other's change.
// A computer comes back to a file only after kCounterFiles steps (two seconds), longer than
// such caches keep what they fetched. On a coherent share every read sees the change before
// it and no update is lost. On a caching share the computer behind reads the bytes it
// fetched before the change and writes back over it; the first computer sees that when it
// comes back to the file (its own value, written by another: an overwritten update), and at
// the end the counters add up to less than the updates all computers made.
constexpr int kCounterFiles = 5;
constexpr int kHoldMs = 400;
constexpr int kAppendPauseMs = 50;
// Before the last reading of the counters each computer leaves them alone this long, so
// that what it reads is what the server holds and not what it fetched during its turns.
constexpr int kRestMs = 1200;
constexpr int kPollMs = 300;
// Test files whose last record is older than this (or that do not grow for kWatchMs) are
// left over from an earlier run and start afresh.
constexpr qint64 kStaleSeconds = 60;
constexpr int kWatchMs = 3000;
// Reads of the records file that return fewer bytes than the length are retried this often.
constexpr int kReadAttempts = 4;

// A record of the test file, 44 bytes like a results record:
//   0  8  "TVSHARE1"
//   8  4  the computer's tag (random, fixed for one run)
//  12  4  kind
//  16  4  sequence number (records), updates made (done)
//  20  8  wall-clock seconds when written
//  28 16  the computer's name (UTF-8, cut)
constexpr char kRecordMark[] = "TVSHARE1";
// kFinished: the computer is done with the files (its report is written, or it gave up).
enum Kind : quint32 { kStart = 1, kRecord = 2, kDone = 3, kFinished = 4 };

// A counter record, 44 bytes: "TVCOUNT2", the value (int64), the tag of the computer that
// wrote it (uint32), the run (the tag of the run's first computer, uint32), the step of the
// write (int64), the rest zero. An empty file, or a record of another run, is a counter at 0
// that nobody has written: counters are never emptied, so that no computer ever needs the
// lock of a counter while it holds the records file's.
constexpr char kCounterMark[] = "TVCOUNT2";

QString recordsFileName() {
  return QStringLiteral("共有テスト.dat");
}
QString counterFileName(int index) {
  return QStringLiteral("共有テストカウンタ%1.dat").arg(index + 1);
}

struct TestRecord {
  quint32 tag = 0;
  quint32 kind = 0;
  quint32 number = 0;
  qint64 written = 0;
  QString computer;
};

QByteArray encode(const TestRecord& r) {
  QByteArray bytes(kRecordSize, '\0');
  std::memcpy(bytes.data(), kRecordMark, 8);
  qToLittleEndian(r.tag, bytes.data() + 8);
  qToLittleEndian(r.kind, bytes.data() + 12);
  qToLittleEndian(r.number, bytes.data() + 16);
  qToLittleEndian(r.written, bytes.data() + 20);
  const QByteArray name = r.computer.toUtf8().left(16);
  std::memcpy(bytes.data() + 28, name.constData(), static_cast<std::size_t>(name.size()));
  return bytes;
}

std::optional<TestRecord> decode(const char* bytes) {
  if (std::memcmp(bytes, kRecordMark, 8) != 0) return std::nullopt;
  TestRecord r;
  r.tag = qFromLittleEndian<quint32>(bytes + 8);
  r.kind = qFromLittleEndian<quint32>(bytes + 12);
  r.number = qFromLittleEndian<quint32>(bytes + 16);
  r.written = qFromLittleEndian<qint64>(bytes + 20);
  r.computer = QString::fromUtf8(QByteArray(bytes + 28, 16).replace('\0', QByteArray()));
  return r;
}

struct Counter {
  qint64 value = 0;
  quint32 writer = 0;
  quint32 run = 0;
  qint64 step = -1;
};

QByteArray encodeCounter(const Counter& c) {
  QByteArray bytes(kRecordSize, '\0');
  std::memcpy(bytes.data(), kCounterMark, 8);
  qToLittleEndian(c.value, bytes.data() + 8);
  qToLittleEndian(c.writer, bytes.data() + 16);
  qToLittleEndian(c.run, bytes.data() + 20);
  qToLittleEndian(c.step, bytes.data() + 24);
  return bytes;
}

std::optional<Counter> decodeCounter(const QByteArray& bytes) {
  if (bytes.size() < kRecordSize || !bytes.startsWith(kCounterMark)) return std::nullopt;
  return Counter{qFromLittleEndian<qint64>(bytes.constData() + 8),
                 qFromLittleEndian<quint32>(bytes.constData() + 16),
                 qFromLittleEndian<quint32>(bytes.constData() + 20),
                 qFromLittleEndian<qint64>(bytes.constData() + 24)};
}

// What the records file says about the computers of the run, by tag.
struct RunState {
  std::map<quint32, QString> started;
  std::map<quint32, quint32> done;  // updates each computer made
  std::set<quint32> finished;
  [[nodiscard]] bool allDone() const {
    return std::all_of(started.begin(), started.end(),
                       [&](const auto& s) { return done.count(s.first) > 0; });
  }
  [[nodiscard]] bool allFinished() const {
    return std::all_of(started.begin(), started.end(),
                       [&](const auto& s) { return finished.count(s.first) > 0; });
  }
};

RunState runState(const std::vector<TestRecord>& records) {
  RunState state;
  for (const TestRecord& r : records) {
    if (r.kind == kStart) state.started[r.tag] = r.computer;
    if (r.kind == kDone) state.done[r.tag] = r.number;
    if (r.kind == kFinished) state.finished.insert(r.tag);
  }
  return state;
}

// One computer's run: its files, its tag and what it did and saw.
class ShareTest {
 public:
  ShareTest(const ShareTestOptions& options, platform::Services& services)
      : options_(options),
        services_(services),
        recordsPath_(storage::withSeparator(options.dataFolder) + recordsFileName()),
        computer_(QSysInfo::machineHostName()) {
    for (int i = 0; i < kCounterFiles; ++i) {
      counterPaths_ << storage::withSeparator(options.dataFolder) + counterFileName(i);
    }
    lastWritten_.fill(-1);
    while (tag_ == 0) tag_ = QRandomGenerator::system()->generate();
  }

  ShareTestOutcome run(QString& out);

 private:
  // The records file as read: whole records, and whether the bytes filled the length.
  struct Records {
    std::vector<TestRecord> records;
    bool whole = true;
  };

  [[nodiscard]] qint64 now() const { return services_.clock.now().toSecsSinceEpoch(); }
  [[nodiscard]] qint64 monotonic() const { return services_.clock.monotonicMs(); }
  void pause(qint64 ms) const {
    if (ms > 0) services_.events.waitLettingEventsRun(static_cast<int>(ms));
  }
  [[nodiscard]] TestRecord mine(quint32 kind, quint32 number) const {
    return {tag_, kind, number, now(), computer_};
  }
  [[nodiscard]] Result<std::unique_ptr<LockedResultsFile>> lock(const QString& path) const {
    return LockedResultsFile::open(path, services_,
                                   QStringLiteral("共有テストのファイルを使えません。"));
  }
  [[nodiscard]] Status append(const TestRecord& record) const;
  [[nodiscard]] Status appendRecord();
  Result<Records> readRecords(const LockedResultsFile& file);
  Result<Records> readRecords();
  Result<Records> readRecordsWhole();
  Status join(bool& startedAfresh);
  Result<std::optional<Counter>> readCounter(const LockedResultsFile& file, qint64 length,
                                             std::size_t index);
  Status takeTurn();
  Result<qint64> counterSum();
  Status leave(bool done);
  void removeFilesIfLast();
  void report(const Records& final, qint64 sum, bool othersDone, qint64 started,
              ShareTestOutcome& outcome, QString& out) const;

  ShareTestOptions options_;
  platform::Services& services_;
  QString recordsPath_;
  QStringList counterPaths_;
  QString computer_;
  quint32 tag_ = 0;
  quint32 run_ = 0;
  quint32 appended_ = 0;  // tagged records this computer appended
  quint32 updates_ = 0;   // counter updates this computer made
  qint64 step_ = 0;
  qint64 lastTurn_ = 0;  // when this computer last touched a counter
  std::array<qint64, kCounterFiles> lastWritten_{};
  std::array<bool, kCounterFiles> oddLength_{};
  // Evidence of a client cache, seen by this computer:
  int overwritten_ = 0;  // its own value found written by another computer
  int wentBack_ = 0;     // a counter below the value it had written there
  int incoherent_ = 0;   // a length that the bytes read did not fill, or a torn counter
};

Status ShareTest::append(const TestRecord& record) const {
  auto file = lock(recordsPath_);
  if (!file) return file.error();
  return (*file)->append(encode(record));
}

Status ShareTest::appendRecord() {
  if (Status failed = append(mine(kRecord, appended_))) return failed;
  ++appended_;
  return std::nullopt;
}

Result<ShareTest::Records> ShareTest::readRecords(const LockedResultsFile& file) {
  auto length = file.size();
  if (!length) return length.error();
  const qint64 whole = *length / kRecordSize * kRecordSize;
  auto bytes = file.readUpTo(0, whole);
  if (!bytes) return bytes.error();
  Records read;
  if (bytes->size() < whole) {
    // The client reported a length that the bytes it returned do not fill.
    ++incoherent_;
    read.whole = false;
  }
  for (qint64 at = 0; at + kRecordSize <= bytes->size(); at += kRecordSize) {
    if (auto r = decode(bytes->constData() + at)) read.records.push_back(*r);
  }
  return read;
}

Result<ShareTest::Records> ShareTest::readRecords() {
  auto file = lock(recordsPath_);
  if (!file) return file.error();
  return readRecords(**file);
}

// The records for the report, read again after a pause while the bytes do not fill the
// length.
Result<ShareTest::Records> ShareTest::readRecordsWhole() {
  for (int attempt = 1;; ++attempt) {
    auto read = readRecords();
    if (!read || read->whole || attempt == kReadAttempts) return read;
    pause(kRestMs);
  }
}

// Joins the run on the files, or starts one: files left by an earlier run (every computer of
// it finished, or no record for a minute and no growth while watched) start afresh. The
// records file stays locked from the look to this computer's start record, so two computers
// starting at once never both start afresh.
Status ShareTest::join(bool& startedAfresh) {
  qint64 watchedLength = -1;
  for (;;) {
    auto file = lock(recordsPath_);
    if (!file) return file.error();
    auto length = (*file)->size();
    if (!length) return length.error();
    auto read = readRecords(**file);
    if (!read) return read.error();
    bool afresh = runState(read->records).allFinished();
    if (!afresh && std::abs(now() - read->records.back().written) > kStaleSeconds) {
      // No recent record by this computer's clock (whose clock may be off): a run is on
      // only while the file grows.
      if (watchedLength < 0) {
        watchedLength = *length;
        file->reset();
        pause(kWatchMs);
        continue;
      }
      afresh = *length == watchedLength;
    }
    if (afresh && *length > 0) {
      if (Status failed = (*file)->rewrite({0, {}, 0})) return failed;
      startedAfresh = !read->records.empty();
    }
    if (Status failed = (*file)->append(encode(mine(kStart, 0)))) return failed;
    // The run is named after its first computer. Read again: what this computer saw before
    // its own record may have been its client's old copy, but after that record the file's
    // length and bytes are the server's.
    auto after = readRecords(**file);
    if (!after) return after.error();
    run_ = tag_;
    for (const TestRecord& r : after->records) {
      if (r.kind == kStart) {
        run_ = r.tag;
        break;
      }
    }
    return std::nullopt;
  }
}

// The counter in a locked counter file of `length` bytes; a counter at 0 when the file holds
// none of this run (empty, another run's, a partial record left by a crash or bytes of some
// other program). Nothing when the bytes read do not fill the length.
Result<std::optional<Counter>> ShareTest::readCounter(const LockedResultsFile& file, qint64 length,
                                                      std::size_t index) {
  if (length == 0) return std::optional<Counter>(Counter{});
  auto bytes = file.readUpTo(0, kRecordSize);
  if (!bytes) return bytes.error();
  if (bytes->size() < std::min<qint64>(length, kRecordSize)) {
    ++incoherent_;  // the client reported a length that the bytes it returned do not fill
    return std::optional<Counter>();
  }
  const std::optional<Counter> counter = decodeCounter(*bytes);
  if (!counter || counter->run != run_) return std::optional<Counter>(Counter{});
  // A counter of this run is one record written in place: a longer file means that two
  // computers both found it empty, one of them through a client that answered from its
  // cache.
  if (length != kRecordSize && !oddLength_[index]) {
    oddLength_[index] = true;
    ++incoherent_;
  }
  return counter;
}

// One turn on the counter of this step: read it under the lock, check it against what this
// computer wrote there, hold it when first at this step, add one through the rewrite code.
Status ShareTest::takeTurn() {
  const auto index = static_cast<std::size_t>(step_ % kCounterFiles);
  auto file = lock(counterPaths_[static_cast<qsizetype>(index)]);
  if (!file) return file.error();
  lastTurn_ = monotonic();
  auto length = (*file)->size();
  if (!length) return length.error();
  auto read = readCounter(**file, *length, index);
  if (!read) return read.error();
  if (!*read) {
    ++step_;  // nothing to build on: on to the next file
    return std::nullopt;
  }
  const Counter counter = **read;
  if (counter.value < lastWritten_[index]) {
    ++wentBack_;
  } else if (counter.value == lastWritten_[index] && counter.writer != tag_) {
    ++overwritten_;
  }
  if (counter.step >= step_) {
    step_ = counter.step;  // behind: take that step and go on at once
  } else {
    const qint64 until = monotonic() + kHoldMs;
    while (monotonic() < until) {
      if (Status failed = appendRecord()) return failed;
      pause(std::min<qint64>(kAppendPauseMs, until - monotonic()));
    }
  }
  const Counter next{counter.value + 1, tag_, run_, step_};
  // Written in place. A counter of this run keeps the file's length, and a rewrite of the
  // first record never reads past it, so a computer whose client still shows a longer file
  // reads nothing beyond the server's end; another run's file is cut to one record.
  const qint64 newLength = counter.run == run_ ? *length : kRecordSize;
  Status written = *length >= kRecordSize ? (*file)->rewrite({0, encodeCounter(next), newLength})
                                          : (*file)->append(encodeCounter(next));
  if (written) return written;
  lastWritten_[index] = next.value;
  ++updates_;
  ++step_;
  lastTurn_ = monotonic();
  file->reset();
  return appendRecord();
}

// The counters added up, read after leaving them alone for kRestMs.
Result<qint64> ShareTest::counterSum() {
  pause(lastTurn_ + kRestMs - monotonic());
  qint64 sum = 0;
  for (std::size_t i = 0; i < kCounterFiles; ++i) {
    auto file = lock(counterPaths_[static_cast<qsizetype>(i)]);
    if (!file) return file.error();
    auto length = (*file)->size();
    if (!length) return length.error();
    auto counter = readCounter(**file, *length, i);
    if (!counter) return counter.error();
    if (*counter) sum += (*counter)->value;
  }
  return sum;
}

// Marks this computer done (when its work was cut short) and finished with the files; the
// last computer to finish removes them.
Status ShareTest::leave(bool done) {
  if (!done) {
    if (Status failed = append(mine(kDone, updates_))) return failed;
  }
  if (Status failed = append(mine(kFinished, 0))) return failed;
  removeFilesIfLast();
  return std::nullopt;
}

// The computer that finds every computer of the run finished removes the files (and
// journals a crash may have left). When the others are only finishing, it looks again for a
// moment: a share's client may show another computer's last record late.
void ShareTest::removeFilesIfLast() {
  const qint64 until = monotonic() + kRestMs + kPollMs;
  for (;;) {
    auto read = readRecords();
    if (!read) return;
    const RunState state = runState(read->records);
    if (state.allFinished()) break;
    if (!state.allDone() || monotonic() >= until) return;
    pause(kPollMs);
  }
  QStringList paths = counterPaths_;
  paths << recordsPath_;
  for (const QString& path : paths) {
    QFile::remove(path);
    QFile::remove(storage::resultsJournalPath(path));
  }
}

ShareTestOutcome ShareTest::run(QString& out) {
  const qint64 started = monotonic();
  out += QStringLiteral("共有テスト: %1\nこのコンピュータ: %2（%3 秒）\n")
             .arg(recordsPath_, computer_)
             .arg(options_.seconds);
  bool joined = false;
  bool done = false;
  const auto fail = [&](const Error& error) {
    out += error.message + u'\n';
    out += QStringLiteral("判定: 共有テストを最後まで行えませんでした。\n");
    if (joined) (void)leave(done);
    return ShareTestOutcome{};
  };
  bool startedAfresh = false;
  if (Status failed = join(startedAfresh)) return fail(*failed);
  joined = true;
  if (startedAfresh) {
    out += QStringLiteral("前のテストのファイルが残っていたので、初めからやり直しました。\n");
  }
  const qint64 workUntil = started + options_.seconds * 1000LL;
  while (monotonic() < workUntil) {
    if (Status failed = takeTurn()) return fail(*failed);
  }
  if (Status failed = append(mine(kDone, updates_))) return fail(*failed);
  done = true;

  // Wait for the other computers of the run to finish their work.
  bool othersDone = false;
  const qint64 waitUntil = monotonic() + options_.waitForOthersSeconds * 1000LL;
  for (;;) {
    auto read = readRecords();
    if (!read) return fail(read.error());
    othersDone = runState(read->records).allDone();
    if (othersDone || monotonic() >= waitUntil) break;
    pause(kPollMs);
  }
  auto sum = counterSum();
  if (!sum) return fail(sum.error());
  auto final = readRecordsWhole();
  if (!final) return fail(final.error());

  ShareTestOutcome outcome;
  report(*final, *sum, othersDone, started, outcome, out);
  (void)leave(done);
  return outcome;
}

void ShareTest::report(const Records& final, qint64 sum, bool othersDone, qint64 started,
                       ShareTestOutcome& outcome, QString& out) const {
  // This computer's records: each exactly once.
  std::vector<int> seen(appended_, 0);
  for (const TestRecord& r : final.records) {
    if (r.tag == tag_ && r.kind == kRecord && r.number < appended_) ++seen[r.number];
  }
  const RunState state = runState(final.records);
  qint64 updatesOfAll = 0;
  for (const auto& [tag, updates] : state.done) updatesOfAll += updates;
  std::map<quint32, QString> others = state.started;
  others.erase(tag_);

  const auto missing = std::count(seen.begin(), seen.end(), 0);
  const auto doubled = std::count_if(seen.begin(), seen.end(), [](int n) { return n > 1; });
  outcome.recordsSafe = missing == 0 && doubled == 0;
  const qint64 lost = updatesOfAll - sum;
  const bool readsTrue = overwritten_ == 0 && wentBack_ == 0 && incoherent_ == 0;
  outcome.counterSafe = othersDone && lost == 0 && readsTrue;
  outcome.shared = !others.empty();

  out += outcome.recordsSafe
             ? QStringLiteral("記録: %1 件を書き、すべて 1 回ずつ届きました。\n").arg(appended_)
             : QStringLiteral("記録: %1 件を書き、%2 件が届かず、%3 件が重複しました。\n")
                   .arg(appended_)
                   .arg(missing)
                   .arg(doubled);
  out += QStringLiteral(
             "カウンタ: %1 個のファイルを全体で %2 回増やし、合計は %3 です（このコンピュータ "
             "%4 回）。")
             .arg(kCounterFiles)
             .arg(updatesOfAll)
             .arg(sum)
             .arg(updates_);
  if (!othersDone) {
    out += QStringLiteral("ほかのコンピュータの終わりを待ちきれませんでした。\n");
  } else if (lost > 0) {
    out += QStringLiteral("%1 回の更新が失われました。\n").arg(lost);
  } else if (lost < 0) {
    out += QStringLiteral("数えた回数より大きい値です（前のテストのファイルが残っています）。\n");
  } else {
    out += QStringLiteral("失われた更新はありません。\n");
  }
  QStringList misreads;
  if (overwritten_ > 0) {
    misreads << QStringLiteral(
                    "このコンピュータの更新が、古い内容を読んだほかのコンピュータに "
                    "%1 回上書きされました")
                    .arg(overwritten_);
  }
  if (wentBack_ > 0) {
    misreads
        << QStringLiteral("このコンピュータが書いた値より古い値を %1 回読みました").arg(wentBack_);
  }
  if (incoherent_ > 0) {
    misreads << QStringLiteral("ファイルの長さと読めた中身が %1 回食い違いました").arg(incoherent_);
  }
  out += misreads.isEmpty()
             ? QStringLiteral("読み出し: ほかのコンピュータの変更はいつも読めました。\n")
             : QStringLiteral("読み出し: %1。\n").arg(misreads.join(QStringLiteral("。")));
  QStringList names;
  for (const auto& [tag, name] : others) names << name;
  out += outcome.shared ? QStringLiteral("ほかのコンピュータ: %1 台（%2）の記録が見えました。\n")
                              .arg(others.size())
                              .arg(names.join(QStringLiteral("、")))
                        : QStringLiteral("ほかのコンピュータ: 記録が見えませんでした。\n");
  out += QStringLiteral("所要時間: %1 秒\n")
             .arg(static_cast<double>(monotonic() - started) / 1000.0, 0, 'f', 1);

  if (outcome.safe()) {
    out += QStringLiteral(
        "判定: 安全です。ドリルの記録にも、記録の変更（データ変更）にも使えます。\n");
  } else if (!outcome.shared) {
    out += QStringLiteral(
        "判定: 共有されていません。ほかのコンピュータと同時に実行しましたか。同時に実行して"
        "互いの記録が見えないなら、各コンピュータは別々のファイルを使っています（同期フォルダ"
        "など）。\n");
  } else if (!outcome.recordsSafe) {
    out += QStringLiteral(
        "判定: 危険です。ドリルの記録が失われます。共有の設定を見直してください。\n");
  } else {
    out += QStringLiteral(
        "判定: ドリルの記録は安全ですが、記録の変更（データ変更）は安全ではありません。"
        "共有のキャッシュの設定を見直してください。\n");
  }
}

}  // namespace

ShareTestOutcome runShareTest(const ShareTestOptions& options, platform::Services& services,
                              QString& out) {
  ShareTest test(options, services);
  return test.run(out);
}

QString outboxReport(const QStringList& outboxFolders) {
  QString out;
  for (const QString& folder : outboxFolders) {
    for (const storage::OutboxSummary& box : storage::listOutboxes(folder)) {
      out += QStringLiteral("%1: 共有フォルダに届いていない成績が %2 件あります（%3 へ）\n")
                 .arg(box.file)
                 .arg(box.waiting)
                 .arg(box.resultsPath);
    }
  }
  return out;
}

int runShareTestCommand(const QStringList& arguments, const QString& ownFolder, QString& out) {
  ShareTestOptions options;
  QString folder;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--share-test")) continue;
    if (argument == QStringLiteral("--seconds") && i + 1 < arguments.size()) {
      bool number = false;
      options.seconds = arguments[++i].toInt(&number);
      if (number && options.seconds >= 1 && options.seconds <= 3600) continue;
    } else if (!argument.startsWith(u'-') && folder.isEmpty()) {
      folder = argument;
      continue;
    }
    out +=
        QStringLiteral("使い方: tavelo-check --share-test [--seconds 秒] [プログラムのフォルダ]\n");
    return 2;
  }
  auto state = std::make_unique<SharedState>();
  if (Status failed = storage::loadInstallation(
          *state, QFileInfo(folder.isEmpty() ? ownFolder : folder).absoluteFilePath())) {
    out += failed->message + u'\n';
    return 1;
  }
  options.dataFolder = state->programDataFolder;
  platform::HeadlessServices headless;
  return runShareTest(options, headless.services, out).safe() ? 0 : 1;
}

}  // namespace tavelo::maintenance
