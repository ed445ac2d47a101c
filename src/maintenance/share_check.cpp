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

#include <cstring>
#include <map>
#include <memory>

namespace tavelo::maintenance {

namespace {

using storage::kRecordSize;

// A record of the test file, 44 bytes like a results record:
//   0  8  "TVSHARE1"
//   8  4  the computer's tag (random, fixed for one run)
//  12  4  kind
//  16  4  sequence number (records), updates made (done)
//  20  8  wall-clock seconds when written
//  28 16  the computer's name (UTF-8, cut)
constexpr char kRecordMark[] = "TVSHARE1";
enum Kind : quint32 { kStart = 1, kRecord = 2, kDone = 3, kVerified = 4 };
// The counter file: "TVCOUNT1", the value (int64), the rest zero.
constexpr char kCounterMark[] = "TVCOUNT1";
// Test files whose last record is older than this are left over from an earlier run.
constexpr qint64 kStaleSeconds = 60;
constexpr int kPollMs = 300;

QString recordsFileName() {
  return QStringLiteral("共有テスト.dat");
}
QString counterFileName() {
  return QStringLiteral("共有テストカウンタ.dat");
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

// One computer's run: its files, its tag and what it did.
class ShareTest {
 public:
  ShareTest(const ShareTestOptions& options, platform::Services& services)
      : options_(options),
        services_(services),
        recordsPath_(storage::withSeparator(options.dataFolder) + recordsFileName()),
        counterPath_(storage::withSeparator(options.dataFolder) + counterFileName()),
        computer_(QSysInfo::machineHostName()) {
    while (tag_ == 0) tag_ = QRandomGenerator::system()->generate();
  }

  ShareTestOutcome run(QString& out);

 private:
  [[nodiscard]] qint64 now() const { return services_.clock.now().toSecsSinceEpoch(); }
  [[nodiscard]] TestRecord mine(quint32 kind, quint32 number) const {
    return {tag_, kind, number, now(), computer_};
  }
  Result<std::unique_ptr<storage::LockedResultsFile>> lock(const QString& path) const {
    return storage::LockedResultsFile::open(path, services_,
                                            QStringLiteral("共有テストのファイルを使えません。"));
  }
  Status append(const TestRecord& record) const;
  Status startAfresh() const;
  Status addOne();
  Result<std::vector<TestRecord>> readRecords() const;
  Result<qint64> readCounter() const;
  void removeFilesIfLast(const std::vector<TestRecord>& records) const;

  ShareTestOptions options_;
  platform::Services& services_;
  QString recordsPath_;
  QString counterPath_;
  QString computer_;
  quint32 tag_ = 0;
  quint32 appended_ = 0;
  quint32 updates_ = 0;
  int wentBack_ = 0;  // reads of the counter below a value this computer had written
  qint64 lastWritten_ = -1;
};

Status ShareTest::append(const TestRecord& record) const {
  auto file = lock(recordsPath_);
  if (!file) return file.error();
  return (*file)->append(encode(record));
}

// Files left by an earlier run (no record for a minute) start afresh, through the rewrite
// code: the records file emptied, the counter back to 0.
Status ShareTest::startAfresh() const {
  auto records = lock(recordsPath_);
  if (!records) return records.error();
  auto length = (*records)->size();
  if (!length) return length.error();
  if (*length >= kRecordSize) {
    auto last = (*records)->read(*length / kRecordSize * kRecordSize - kRecordSize, kRecordSize);
    if (!last) return last.error();
    const auto record = decode(last->constData());
    if (record && now() - record->written < kStaleSeconds) return std::nullopt;  // a run is on
  }
  if (*length > 0) {
    if (Status failed = (*records)->rewrite({0, {}, 0})) return failed;
  }
  auto counter = lock(counterPath_);
  if (!counter) return counter.error();
  auto counterLength = (*counter)->size();
  if (!counterLength) return counterLength.error();
  if (*counterLength > 0) {
    if (Status failed = (*counter)->rewrite({0, {}, 0})) return failed;
  }
  return std::nullopt;
}

// Reads the counter, adds one and writes it back in place under the lock, as the records
// editor changes a record.
Status ShareTest::addOne() {
  auto file = lock(counterPath_);
  if (!file) return file.error();
  auto length = (*file)->size();
  if (!length) return length.error();
  QByteArray bytes(kRecordSize, '\0');
  std::memcpy(bytes.data(), kCounterMark, 8);
  if (*length < kRecordSize) {
    // The first update of the run creates the counter at 1.
    qToLittleEndian<qint64>(1, bytes.data() + 8);
    if (Status failed = (*file)->append(bytes)) return failed;
    lastWritten_ = 1;
    ++updates_;
    return std::nullopt;
  }
  auto read = (*file)->read(0, kRecordSize);
  if (!read) return read.error();
  const qint64 value =
      read->startsWith(kCounterMark) ? qFromLittleEndian<qint64>(read->constData() + 8) : 0;
  if (value < lastWritten_) ++wentBack_;
  qToLittleEndian<qint64>(value + 1, bytes.data() + 8);
  if (Status failed = (*file)->rewrite({0, bytes, *length})) return failed;
  lastWritten_ = value + 1;
  ++updates_;
  return std::nullopt;
}

Result<std::vector<TestRecord>> ShareTest::readRecords() const {
  auto file = lock(recordsPath_);
  if (!file) return file.error();
  auto length = (*file)->size();
  if (!length) return length.error();
  auto bytes = (*file)->read(0, *length / kRecordSize * kRecordSize);
  if (!bytes) return bytes.error();
  std::vector<TestRecord> records;
  for (qint64 at = 0; at < bytes->size(); at += kRecordSize) {
    if (auto r = decode(bytes->constData() + at)) records.push_back(*r);
  }
  return records;
}

Result<qint64> ShareTest::readCounter() const {
  auto file = lock(counterPath_);
  if (!file) return file.error();
  auto length = (*file)->size();
  if (!length) return length.error();
  if (*length < kRecordSize) return qint64{0};
  auto read = (*file)->read(0, kRecordSize);
  if (!read) return read.error();
  return read->startsWith(kCounterMark) ? qFromLittleEndian<qint64>(read->constData() + 8) : 0;
}

// The computer that finds every computer of the run verified removes the files (and
// journals a crash may have left).
void ShareTest::removeFilesIfLast(const std::vector<TestRecord>& records) const {
  std::map<quint32, int> started;
  for (const TestRecord& r : records) {
    if (r.kind == kStart) started[r.tag] |= 1;
    if (r.kind == kVerified) started[r.tag] |= 2;
  }
  for (const auto& [tag, seen] : started) {
    if (seen != 3) return;
  }
  for (const QString& path : {recordsPath_, counterPath_}) {
    QFile::remove(path);
    QFile::remove(storage::resultsJournalPath(path));
  }
}

ShareTestOutcome ShareTest::run(QString& out) {
  ShareTestOutcome outcome;
  const auto fail = [&](const Error& error) {
    out += error.message + u'\n';
    out += QStringLiteral("判定: 共有テストを最後まで行えませんでした。\n");
    return ShareTestOutcome{};
  };
  const qint64 started = services_.clock.monotonicMs();
  out += QStringLiteral("共有テスト: %1\nこのコンピュータ: %2（%3 秒）\n")
             .arg(recordsPath_, computer_)
             .arg(options_.seconds);
  if (Status failed = startAfresh()) return fail(*failed);
  if (Status failed = append(mine(kStart, 0))) return fail(*failed);
  const qint64 workUntil = started + options_.seconds * 1000LL;
  while (services_.clock.monotonicMs() < workUntil) {
    if (Status failed = append(mine(kRecord, appended_))) return fail(*failed);
    ++appended_;
    if (Status failed = addOne()) return fail(*failed);
  }
  if (Status failed = append(mine(kDone, updates_))) return fail(*failed);

  // Wait for the other computers of the run to finish their work.
  std::vector<TestRecord> records;
  bool othersDone = false;
  const qint64 waitUntil = services_.clock.monotonicMs() + options_.waitForOthersSeconds * 1000LL;
  for (;;) {
    auto read = readRecords();
    if (!read) return fail(read.error());
    records = std::move(*read);
    std::map<quint32, int> state;
    for (const TestRecord& r : records) {
      if (r.kind == kStart) state[r.tag] |= 1;
      if (r.kind == kDone) state[r.tag] |= 2;
    }
    othersDone =
        std::all_of(state.begin(), state.end(), [](const auto& s) { return s.second == 3; });
    if (othersDone || services_.clock.monotonicMs() >= waitUntil) break;
    services_.events.waitLettingEventsRun(kPollMs);
  }
  auto counter = readCounter();
  if (!counter) return fail(counter.error());

  // This computer's records: each exactly once.
  std::vector<int> seen(appended_, 0);
  std::map<quint32, QString> others;
  qint64 updatesOfAll = 0;
  for (const TestRecord& r : records) {
    if (r.tag != tag_) {
      if (r.kind == kStart) others[r.tag] = r.computer;
    } else if (r.kind == kRecord && r.number < appended_) {
      ++seen[r.number];
    }
    if (r.kind == kDone) updatesOfAll += r.number;
  }
  const auto missing = std::count(seen.begin(), seen.end(), 0);
  const auto doubled = std::count_if(seen.begin(), seen.end(), [](int n) { return n > 1; });
  outcome.recordsSafe = missing == 0 && doubled == 0;
  const qint64 lost = updatesOfAll - *counter;
  outcome.counterSafe = othersDone && lost == 0 && wentBack_ == 0;
  outcome.shared = !others.empty();

  out += outcome.recordsSafe
             ? QStringLiteral("記録: %1 件を書き、すべて 1 回ずつ届きました。\n").arg(appended_)
             : QStringLiteral("記録: %1 件を書き、%2 件が届かず、%3 件が重複しました。\n")
                   .arg(appended_)
                   .arg(missing)
                   .arg(doubled);
  out += QStringLiteral("カウンタ: 全体で %1 回増やし、値は %2 です（このコンピュータ %3 回）。")
             .arg(updatesOfAll)
             .arg(*counter)
             .arg(updates_);
  if (!othersDone) {
    out += QStringLiteral("ほかのコンピュータの終わりを待ちきれませんでした。\n");
  } else if (lost > 0) {
    out += QStringLiteral("%1 回の更新が失われました。\n").arg(lost);
  } else if (lost < 0) {
    out += QStringLiteral("数えた回数より大きい値です（前のテストのファイルが残っています）。\n");
  } else if (wentBack_ > 0) {
    out += QStringLiteral("古い値を %1 回読みました。\n").arg(wentBack_);
  } else {
    out += QStringLiteral("失われた更新はありません。\n");
  }
  QStringList names;
  for (const auto& [tag, name] : others) names << name;
  out += outcome.shared ? QStringLiteral("ほかのコンピュータ: %1 台（%2）の記録が見えました。\n")
                              .arg(others.size())
                              .arg(names.join(QStringLiteral("、")))
                        : QStringLiteral("ほかのコンピュータ: 記録が見えませんでした。\n");
  out += QStringLiteral("所要時間: %1 秒\n")
             .arg(static_cast<double>(services_.clock.monotonicMs() - started) / 1000.0, 0, 'f', 1);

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

  // Done: mark it, and the last computer removes the files.
  if (!append(mine(kVerified, 0))) {
    if (auto read = readRecords()) removeFilesIfLast(*read);
  }
  return outcome;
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
